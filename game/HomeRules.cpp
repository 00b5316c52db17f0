#include "game/HomeRules.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"
#include "game/CellRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace homeRules {

namespace {

// A post of the follower's own that its home page shows.
bool isOwnPost(const book::Book& book, const std::string& entry) {
    switch (record::getClassId(entry)) {
        case record::kClassSpecialTmeet:
            return record::getViewFlag(entry) == 1 && !cellRules::lookUp(book, entry, false).mob;
        case record::kClassMobTmeet:
        case record::kClassEndTmeetMob:
        case record::kClassFirstTmeet:
        case record::kClassDetailMob:
        case record::kClassAdTmeet:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::vector<std::string> homeEntries(const engine::KeyValueStore& store, const book::Book& book,
                                     int followerId) {
    std::vector<std::string> entries;

    const int lines = record::replyLineCount(store, followerId);
    for (int j = 0; j < lines; ++j) {
        std::string line = store.getStringForKey(saveKey::replyLine(followerId, j), "");
        if (record::getClassId(line) != record::kClassPlayerReply) {
            entries.push_back(std::move(line));
        }
    }

    const int retried = store.getIntegerForKey(saveKey::followerInitTime(followerId), 0);
    engine::ValueVector taken;
    // Once 30 are taken no later entry can be, so the walk ends there.
    std::string entry;  // one buffer for the whole walk: most entries are not taken
    for (int n = record::timeLineCount(store) - 1;
         n >= 0 && taken.size() < static_cast<std::size_t>(kMaxTimelinePosts); --n) {
        store.copyStringForKey(saveKey::timeLine(n), entry);
        if (retried > 0 && record::getTmeetPostSec(entry) < retried) {
            break;
        }
        // Cheapest first: most entries are other accounts' posts, and most of the
        // follower's own are repeats of a tmeet already taken.
        if (record::getCharaId(entry) != followerId || record::isMapExsists(taken, entry) ||
            !record::isAfterFollowerReset(store, entry) || !isOwnPost(book, entry)) {
            continue;
        }
        taken.emplace_back(entry);
        entries.push_back(entry);
    }
    return entries;
}

float profileHeight(int lines, float lineStep) {
    return kProfileHeight + 14.0f + profileRaise(lines, lineStep);
}

float profileRaise(int lines, float lineStep) {
    return lineStep * static_cast<float>(std::max(0, lines - 1));
}

float iconScaleAfterMove(float scale, float lastY, float y, float baseY) {
    if (scale < 1 && lastY > y && y - baseY <= kCoverPinDistance) {
        return static_cast<float>(std::min(1.0, scale + (lastY - y) * 0.01));
    }
    if (scale > 0.5f && lastY < y) {
        return static_cast<float>(std::max(0.5, scale - (y - lastY) * 0.01));
    }
    return scale;
}

}  // namespace homeRules
