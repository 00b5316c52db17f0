// The conversation list: one row per follower whose conversation the player opened.
#include <memory>
#include <utility>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/Common.h"
#include "game/HomeRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TlLayout.h"

namespace {
constexpr int kFollowerCount = 7;
}

// The list is emptied and rebuilt in full each time: rows are first gathered in a vector, then
// sorted, and only then given to the list view.
void Common::reloadTalkList() {
    if (listView == nullptr) {
        return;
    }
    listView->removeAllItems();

    // Each listed follower's latest message, in follower order.
    std::vector<std::unique_ptr<TlLayout>> rows;
    for (int f = 1; f <= kFollowerCount; ++f) {
        if (!store->getBoolForKey(saveKey::followerRelease(f), false) ||
            !store->getBoolForKey(saveKey::followerAddTalklist(f), false)) {
            continue;
        }
        // Searches from the last stored line back to index 0, so with 5 lines it reads 4, 3, 2, 1,
        // 0; a count of 0 skips the loop.
        for (int i = record::replyLineCount(*store, f) - 1; i >= 0; --i) {
            const std::string line = store->getStringForKey(saveKey::replyLine(f, i), "");
            if (record::getClassId(line) == record::kClassBranchTmeet) {
                if (std::unique_ptr<TlLayout> row = getTimeLineCell(line)) {
                    rows.push_back(std::move(row));
                }
                // The search ends at this line even if getTimeLineCell gave no row, so that
                // follower is left out instead of showing an older message.
                break;
            }
        }
    }

    homeRules::sortNewestFirst(
        rows, [](const std::unique_ptr<TlLayout>& row) { return row->postSeconds; });
    for (std::unique_ptr<TlLayout>& row : rows) {
        listView->pushBackCustomItem(std::move(row));
    }
}
