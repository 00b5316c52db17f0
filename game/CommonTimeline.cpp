// The timeline feed on the screen layer: the post timer's automatic post and re-post,
// and the rebuild of the timeline list from the stored entries.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/GameRandom.h"
#include "game/TimelineRules.h"
#include "game/TlLayout.h"

void Common::addTimeLineTmeet() {
    const int r = static_cast<int>(gameRandom::next32() % 100);
    const timelineRules::Post post =
        timelineRules::addAutomaticPost(*store, *book, r, gameRandom::next32);
    if (post.entry.empty()) {
        return;
    }
    gameEvents::announce(
        gameEvents::Post{post.charaId, post.kind == timelineRules::PostKind::Follower});
}

void Common::addThroughTmeet() {
    // Zero means nothing changed, so header and badge stay as they are.
    if (timelineRules::addThroughTmeet(*store) != 0) {
        updateHeader();
        updateFooterBadge(true);
    }
}

namespace {

constexpr const char* kReloadWhenReleased = "reloadWhenReleased";

// The reader's place in a list: the row at the top of the view and how far its top
// edge stands above the view's top edge. No row: the list is at its top.
struct ReaderPlace {
    std::string entry;
    float aboveTop = 0;
};

float rowTop(const engine::Node& row) {
    const float h = row.getContentSize().height * std::abs(row.getScaleY());
    return row.getPositionY() - row.getAnchorPoint().y * h + h;
}

ReaderPlace readerPlace(const engine::ui::ListView& list) {
    const float viewTop = list.getContentSize().height;
    const float innerY = list.getInnerContainerPosition().y;
    const float contentAbove = innerY + list.getInnerContainerSize().height - viewTop;
    if (contentAbove < 1) {
        return {};  // at the top (or pulled past it): new posts show there
    }
    for (engine::Node* item : list.getItems()) {
        const auto* row = dynamic_cast<const TlLayout*>(item);
        const float h = item->getContentSize().height * std::abs(item->getScaleY());
        const float top = innerY + rowTop(*item);
        if (row != nullptr && top - h < viewTop) {
            return {row->entry, top - viewTop};
        }
    }
    return {};
}

// Puts the row of place.entry back where the reader saw it; a row no longer listed
// leaves the list where the rebuild put it.
void restorePlace(engine::ui::ListView& list, const ReaderPlace& place) {
    if (place.entry.empty()) {
        return;
    }
    for (engine::Node* item : list.getItems()) {
        const auto* row = dynamic_cast<const TlLayout*>(item);
        if (row == nullptr || row->entry != place.entry) {
            continue;
        }
        const float viewTop = list.getContentSize().height;
        const float lowest = viewTop - list.getInnerContainerSize().height;
        const float y = std::clamp(viewTop + place.aboveTop - rowTop(*item), lowest, 0.0f);
        list.setInnerContainerPosition({list.getInnerContainerPosition().x, y});
        return;
    }
}

}  // namespace

void Common::reloadTimeLine() {
    auto* list = dynamic_cast<engine::ui::ListView*>(getChildByTag(nodeTag::kListView));
    if (list == nullptr) {
        return;
    }
    // A finger on the list keeps the rows it touches until it lifts: a tap then reaches
    // the post that was under it, and a drag is not cut off.
    if (list->isTouchHeld()) {
        if (list->isScheduled(kReloadWhenReleased)) {
            return;
        }
        list->schedule(
            [this, list](float) {
                if (!list->isTouchHeld()) {
                    list->unschedule(kReloadWhenReleased);
                    reloadTimeLine();
                }
            },
            0, kReloadWhenReleased);
        return;
    }
    list->unschedule(kReloadWhenReleased);
    const ReaderPlace place = readerPlace(*list);
    list->removeAllItems();
    const auto rows =
        timelineRules::timelineWindow(*store, [this](const std::string& e) { return isLumora(e); });
    for (const std::string& entry : rows) {
        if (std::unique_ptr<TlLayout> cell = getTimeLineCell(entry)) {
            list->pushBackCustomItem(std::move(cell));
        }
    }
    restorePlace(*list, place);
}
