/*
 * Builds the thread screen once, in init: header, footer and list first, then rows in the list for
 * the records of the selected entry's thread. The entry comes from GameManager::detailTmeetEntry,
 * which has to be set before the scene is created. When the book has no matching record, the list
 * stays empty and the screen still opens.
 */
#include "screens/TmDetailScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/ui/ListView.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/TlLayout.h"

namespace {

constexpr const char* kTag = "detail";

}  // namespace

std::unique_ptr<engine::Scene> TmDetailScene::createScene() {
    return createScreenScene<TmDetailScene>();
}

bool TmDetailScene::init() {
    if (!Common::init()) {
        return false;
    }
    createHeader();
    createFooter();
    createScreenListView(0);
    listView->setInnerContainerSize(listView->getContentSize());
    addThreadRows();
    return true;
}

// The selected entry is read as a special tmeet whatever its class; its detail_id
// names the thread detail_tmeet[f-1][d]. Each row is a record of follower f with the
// selected entry's date, class 9 when the thread record shows a mob, else 8.
void TmDetailScene::addThreadRows() {
    const std::string selected = GameManager::getInstance()->detailTmeetEntry;
    const std::string date = record::getTlDate(selected);
    const int f = record::getCharaId(selected);
    const int b = record::getBranchId(selected);
    const int i = record::getTmeetIndex(selected);

    const book::Tmeet* tmeet = book->specialTmeet(f, b, i);
    if (tmeet == nullptr) {
        engine::logError(kTag, "the book has no special_tmeet[%d][%d][%d] for the entry \"%s\"",
                         f - 1, b, i, selected.c_str());
        return;
    }
    // A tmeet without a thread is an ordinary case, so nothing is logged and no rows are added.
    if (!tmeet->detailId) {
        return;
    }
    const int d = *tmeet->detailId;
    const book::TmeetList* thread = book->detailThread(f, d);
    if (thread == nullptr) {
        engine::logError(
            kTag, "special_tmeet[%d][%d][%d] names detail_tmeet[%d][%d], which the book lacks",
            f - 1, b, i, f - 1, d);
        return;
    }
    // Read once, so that the rows share one time stamp.
    const long long now = engine::Clock::get().unixSeconds();
    for (std::size_t k = 0; k < thread->size(); ++k) {
        const bool mob = (*thread)[k].mobId.has_value();
        // For follower 3 and thread 2, the second record gives f = 3, d = 2 and k = 1: f counts
        // from 1, k from 0.
        const std::string row =
            record::build(date, f, mob ? record::kClassDetailMob : record::kClassDetailTmeet, d,
                          static_cast<int>(k), 1, now);
        if (std::unique_ptr<TlLayout> cell = getTimeLineCell(row)) {
            listView->pushBackCustomItem(std::move(cell));
        }
    }
}
