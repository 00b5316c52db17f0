/*
 * Builds the rows of a reply thread from the settings book and the entry left in
 * GameManager::detailTmeetEntry. The entry's packed fields lead to a special tmeet, whose
 * detail_id leads to the thread, and each element of that thread becomes a new record and then a
 * cell. The entry must be set before init runs. A failed lookup does not fail the scene: the bars
 * stay and the list is empty.
 */
#include "screens/TmDetailScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/ui/ListView.h"
#include "game/BookPaths.h"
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

    auto list = [this](const char* key) {
        auto it = settings.find(key);
        return it == settings.end() ? nullptr : &it->second;
    };
    // Follower ids start at 1 and the book's lists at 0, so follower 3, branch 2, index 4 reads
    // special_tmeet[2][2][4].
    const engine::Value* tmeet = bookPaths::element(
        bookPaths::element(
            bookPaths::element(list("special_tmeet"), static_cast<std::size_t>(f - 1)),
            static_cast<std::size_t>(b)),
        static_cast<std::size_t>(i));
    if (tmeet == nullptr) {
        engine::logError(kTag, "the book has no special_tmeet[%d][%d][%d] for the entry \"%s\"",
                         f - 1, b, i, selected.c_str());
        return;
    }
    const engine::Value* detailId = bookPaths::member(tmeet, "detail_id");
    // A tmeet without a detail_id simply has no thread, so this is not logged, unlike the two
    // failed lookups.
    if (detailId == nullptr) {
        return;
    }
    const int d = detailId->asInt();
    const engine::Value* thread = bookPaths::element(
        bookPaths::element(list("detail_tmeet"), static_cast<std::size_t>(f - 1)),
        static_cast<std::size_t>(d));
    if (thread == nullptr) {
        engine::logError(
            kTag, "special_tmeet[%d][%d][%d] names detail_tmeet[%d][%d], which the book lacks",
            f - 1, b, i, f - 1, d);
        return;
    }
    // Read once before the loop, so all rows carry the same time.
    const long long now = engine::Clock::get().unixSeconds();
    const std::size_t rows = bookPaths::sizeOf(thread);
    for (std::size_t k = 0; k < rows; ++k) {
        // Only the presence of mob_id counts here; its value is not read.
        const bool mob = bookPaths::member(bookPaths::element(thread, k), "mob_id") != nullptr;
        // The thread id and the position in the thread go into the record: the third element of
        // thread 5 is packed with 5 and 2.
        const std::string row =
            record::build(date, f, mob ? record::kClassDetailMob : record::kClassDetailTmeet, d,
                          static_cast<int>(k), 1, now);
        // An element that yields no cell is left out and the rows after it still follow.
        if (std::unique_ptr<TlLayout> cell = getTimeLineCell(row)) {
            listView->pushBackCustomItem(std::move(cell));
        }
    }
}
