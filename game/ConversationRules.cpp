#include "game/ConversationRules.h"

#include <array>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookPaths.h"
#include "game/Calendar.h"
#include "game/GameRandom.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace conversationRules {

int getReplyNumber(const engine::KeyValueStore& store, int followerId) {
    const int count = store.getIntegerForKey(saveKey::replyLineIndex(followerId), 0);
    int replies = 0;
    for (int i = 0; i < count; ++i) {
        const std::string line = store.getStringForKey(saveKey::replyLine(followerId, i), "");
        replies += record::getClassId(line) == record::kClassPlayerReply ? 1 : 0;
    }
    return replies;
}

int tmeetGroupFor(int followerId, int n) {
    auto in = [n](int low, int high) { return n >= low && n <= high; };
    switch (followerId) {
        case 1:
            return n <= 5 ? 0 : in(6, 10) ? 1 : in(13, 17) ? 2 : kNoGroup;
        case 2:
            return n <= 10 ? 0 : in(11, 19) ? 1 : kNoGroup;
        case 3:
            return n <= 4 ? 0 : in(5, 9) ? 1 : in(10, 14) || in(17, 18) ? 2 : kNoGroup;
        case 4:
            return n <= 5 ? 0 : in(7, 8) ? 1 : in(9, 18) ? 2 : kNoGroup;
        case 5:
            return n <= 4 ? 0 : in(5, 12) ? 1 : in(15, 18) ? 2 : kNoGroup;
        case 7:
            return n <= 5 ? 0 : in(6, 8) ? 1 : kNoGroup;
        default:
            return kNoGroup;
    }
}

int getCurrentTmeetIndex(const engine::KeyValueStore& store, int followerId) {
    return tmeetGroupFor(followerId, getReplyNumber(store, followerId));
}

}  // namespace conversationRules

namespace releaseRules {
namespace {

constexpr int kFirstMob = 11, kLastMob = 19;

long long now() {
    return engine::Clock::get().unixSeconds();
}

const engine::Value* bookList(const engine::ValueMap& book, const char* key) {
    auto it = book.find(key);
    return it == book.end() ? nullptr : &it->second;
}

// Uniform among the ids in [first, last] whose release key is true.
template <class KeyOf>
int randomReleased(const engine::KeyValueStore& store, int first, int last, KeyOf keyOf) {
    std::vector<int> released;
    for (int id = first; id <= last; ++id) {
        if (store.getBoolForKey(keyOf(id), false)) {
            released.push_back(id);
        }
    }
    if (released.empty()) {
        return 0;
    }
    return released[static_cast<std::size_t>(
        gameRandom::uniform(0, static_cast<int>(released.size()) - 1))];
}

}  // namespace

int chainTarget(int followerId, int set) {
    struct Link {
        int follower, set, releases;
    };
    static constexpr Link kChain[] = {{1, 3, 2}, {2, 2, 3}, {3, 10, 4}, {4, 6, 5}};
    for (const Link& link : kChain) {
        if (link.follower == followerId && link.set == set) {
            return link.releases;
        }
    }
    return 0;
}

std::span<const int> mobsOf(int followerId) {
    static constexpr int k1[] = {11, 12, 18}, k2[] = {13}, k3[] = {14, 19}, k4[] = {15},
                         k5[] = {16}, k6[] = {17};
    switch (followerId) {
        case 1:
            return k1;
        case 2:
            return k2;
        case 3:
            return k3;
        case 4:
            return k4;
        case 5:
            return k5;
        case 6:
            return k6;
        default:
            return {};
    }
}

int followerRelease(engine::KeyValueStore& store, const engine::ValueMap& book, int followerId,
                    int set) {
    const int released = chainTarget(followerId, set);
    if (released == 0 || store.getBoolForKey(saveKey::followerRelease(released), false)) {
        return 0;
    }
    if (bookPaths::element(bookPaths::element(bookList(book, "branch_tmeet"),
                                              static_cast<std::size_t>(released - 1)),
                           0) == nullptr) {
        engine::logError("book", "branch_tmeet[%d][0] is missing: follower %d cannot join",
                         released - 1, released);
        return 0;
    }
    const std::string date = calendar::getDateString();
    record::appendReplyLine(
        store, released, record::build(date, released, record::kClassBranchTmeet, 0, 0, 1, now()));
    record::appendTimeLine(store,
                           record::build(date, released, record::kClassFirstTmeet, 0, 0, 1, now()));
    store.setBoolForKey(saveKey::followerRelease(released), true);
    mobFollowerRelease(store, book, released);
    store.setBoolForKey(saveKey::kTimelineBadge, true);
    store.flush();
    store.setBoolForKey(saveKey::kHeaderBackBadge, true);
    store.flush();
    return released;
}

void mobFollowerRelease(engine::KeyValueStore& store, const engine::ValueMap& book,
                        int followerId) {
    if (followerId >= 1 && followerId <= 6) {
        for (int mob : mobsOf(followerId)) {
            store.setBoolForKey(saveKey::mobFollowerRelease(mob), true);
        }
        releaseSpecialTmeet(store, book, followerId);
    }
    store.flush();
}

void releaseSpecialTmeet(engine::KeyValueStore& store, const engine::ValueMap& book,
                         int followerId) {
    const engine::Value* groups = bookPaths::element(bookList(book, "special_tmeet"),
                                                     static_cast<std::size_t>(followerId - 1));
    const std::size_t count = bookPaths::sizeOf(groups);
    if (count == 0) {
        engine::logError("book", "special_tmeet[%d] has no groups: follower %d posts no release",
                         followerId - 1, followerId);
        return;
    }
    const int group = static_cast<int>(count) - 1;
    const std::size_t length =
        bookPaths::sizeOf(bookPaths::element(groups, static_cast<std::size_t>(group)));
    const std::string date = calendar::getDateString();
    for (std::size_t i = 0; i < length; ++i) {
        record::appendTimeLine(store, record::build(date, followerId, record::kClassSpecialTmeet,
                                                    group, static_cast<int>(i), 1, now()));
    }
    store.flush();
}

int randomFollowerId(const engine::KeyValueStore& store) {
    return randomReleased(store, 1, 7, [](int id) { return saveKey::followerRelease(id); });
}

int randomMobFollowerId(const engine::KeyValueStore& store) {
    return randomReleased(store, kFirstMob, kLastMob,
                          [](int id) { return saveKey::mobFollowerRelease(id); });
}

}  // namespace releaseRules
