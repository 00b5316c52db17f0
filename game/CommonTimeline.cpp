// The timeline feed on the screen layer: the post timer's automatic post and re-post,
// and the rebuild of the timeline list from the stored entries.
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/TimelineRules.h"
#include "game/TlLayout.h"

// Makes one automatic post from a roll of 0 to 99, then redraws only the screen that could be
// showing it.
void Common::addTimeLineTmeet() {
    const int r = static_cast<int>(gameRandom::next32() % 100);
    const timelineRules::Post post =
        timelineRules::addAutomaticPost(*store, settings, r, gameRandom::next32);
    // No entry was produced, so no list needs a rebuild.
    if (post.entry.empty()) {
        return;
    }
    const GameManager* gm = GameManager::getInstance();
    if (gm->currentScreenId == ScreenId::TimeLine) {
        // A post by follower 3 also reloads the home page when that page is follower 3's, but not
        // when it is follower 5's.
        reloadTimeLine();
    } else if (post.kind == timelineRules::PostKind::Follower &&
               gm->currentScreenId == ScreenId::Home && gm->currentFollowerId == post.charaId) {
        reloadHomePage();
    }
}

void Common::addThroughTmeet() {
    // Zero means nothing changed, so header and badge stay as they are.
    if (timelineRules::addThroughTmeet(*store) != 0) {
        updateHeader();
        updateFooterBadge(true);
    }
}

void Common::reloadTimeLine() {
    // A missing child and a child of another type both give null here.
    auto* list = dynamic_cast<engine::ui::ListView*>(getChildByTag(nodeTag::kListView));
    if (list == nullptr) {
        return;
    }
    list->removeAllItems();
    const auto rows =
        timelineRules::timelineWindow(*store, [this](const std::string& e) { return isLumora(e); });
    for (const std::string& entry : rows) {
        // An entry that yields no cell is left out and the rest still appear.
        if (std::unique_ptr<TlLayout> cell = getTimeLineCell(entry)) {
            list->pushBackCustomItem(std::move(cell));
        }
    }
}
