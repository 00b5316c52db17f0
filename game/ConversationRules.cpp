/*
 * Derives a conversation's progress from its saved reply lines and carries out the release of a
 * new follower. followerRelease leads: it writes the opening lines, then calls mobFollowerRelease,
 * which for followers 1 to 6 goes on to releaseSpecialTmeet. All state lives in the key-value
 * store passed in, where the release keys mark who has joined; the random draws read those same
 * keys.
 */
#include "game/ConversationRules.h"

#include <array>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/GameRandom.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace conversationRules {

// Counted afresh from the stored lines on each call, so there is no separate counter to keep in
// step. The lines opening, reply, answer, reply give 2.
int getReplyNumber(const engine::KeyValueStore& store, int followerId) {
    const int count = record::replyLineCount(store, followerId);
    int replies = 0;
    for (int i = 0; i < count; ++i) {
        const std::string line = store.getStringForKey(saveKey::replyLine(followerId, i), "");
        replies += record::getClassId(line) == record::kClassPlayerReply ? 1 : 0;
    }
    return replies;
}

int getCurrentTmeetIndex(const engine::KeyValueStore& store, int followerId) {
    return bookRules::tmeetGroup(followerId, getReplyNumber(store, followerId));
}

}  // namespace conversationRules

namespace releaseRules {
namespace {

long long now() {
    return engine::Clock::get().unixSeconds();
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
    // Must come before the draw: with no ids the upper bound would be -1. With ids 2 and 5
    // released, the draw is between positions 0 and 1.
    if (released.empty()) {
        return 0;
    }
    return released[static_cast<std::size_t>(
        gameRandom::uniform(0, static_cast<int>(released.size()) - 1))];
}

}  // namespace

int followerRelease(engine::KeyValueStore& store, const book::Book& book, int followerId, int set) {
    // A set other than the follower's chain set gives 0, which the next test turns into doing
    // nothing.
    const int released =
        bookRules::chainSet(followerId) == set ? bookRules::chainReleases(followerId) : 0;
    // The saved key lets a release happen once, so picking the same set again posts nothing twice.
    if (released <= 0 || store.getBoolForKey(saveKey::followerRelease(released), false)) {
        return 0;
    }
    // Checked before the first write, so a missing opening leaves the save untouched and the
    // follower unreleased.
    if (book.answer(released, 0) == nullptr) {
        engine::logError("book", "branch_tmeet[%d][0] is missing: follower %d cannot join",
                         released - 1, released);
        return 0;
    }
    const std::string date = calendar::getDateString();
    record::appendReplyLine(
        store, released, record::build(date, released, record::kClassBranchTmeet, 0, 0, 1, now()));
    record::appendTimeLine(store,
                           record::build(date, released, record::kClassFirstTmeet, 0, 0, 1, now()));
    // Set before the flushes inside mobFollowerRelease, so the key reaches the save along with the
    // two lines it stands for.
    store.setBoolForKey(saveKey::followerRelease(released), true);
    mobFollowerRelease(store, book, released);
    store.setBoolForKey(saveKey::kTimelineBadge, true);
    store.flush();
    store.setBoolForKey(saveKey::kHeaderBackBadge, true);
    store.flush();
    return released;
}

void mobFollowerRelease(engine::KeyValueStore& store, const book::Book& book, int followerId) {
    // Any other id, such as 7, gets no mobs and no group, just the flush below.
    if (followerId >= 1 && followerId <= 6) {
        for (int mob : bookRules::releasedMobs(followerId)) {
            store.setBoolForKey(saveKey::mobFollowerRelease(mob), true);
        }
        releaseSpecialTmeet(store, book, followerId);
    }
    store.flush();
}

void releaseSpecialTmeet(engine::KeyValueStore& store, const book::Book& book, int followerId) {
    const book::Follower* follower = book.follower(followerId);
    const std::size_t count = follower != nullptr ? follower->specialGroups.size() : 0;
    if (count == 0) {
        engine::logError("book", "special_tmeet[%d] has no groups: follower %d posts no release",
                         followerId - 1, followerId);
        return;
    }
    // The group number packed into the lines has to match back() below: with three groups it is 2.
    const int group = static_cast<int>(count) - 1;
    const std::size_t length = follower->specialGroups.back().size();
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
    return randomReleased(store, bookRules::kFirstTimelineMob, bookRules::kLastTimelineMob,
                          [](int id) { return saveKey::mobFollowerRelease(id); });
}

}  // namespace releaseRules
