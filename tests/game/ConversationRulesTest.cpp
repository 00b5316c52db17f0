// Conversation progress and the release of followers and mobs, on a small book.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/ConversationRules.h"
#include "game/GameRandom.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/game/TempStore.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// special_tmeet[f-1] holds `groups` groups; the last one has `lastLength` tmeets.
ValueMap bookWithSpecials(int groups, int lastLength) {
    // With groups 3 and lastLength 2 each of the seven followers gets groups of 1, 1 and 2 tmeets.
    // The odd length of the last group is what lets a test tell it from the others; with a single
    // group, that one takes lastLength.
    ValueVector perFollower;
    ValueVector branchTmeet;
    for (int f = 1; f <= 7; ++f) {
        ValueVector followerGroups;
        for (int g = 0; g < groups; ++g) {
            ValueVector group;
            const int length = g == groups - 1 ? lastLength : 1;
            for (int i = 0; i < length; ++i) {
                group.push_back(Value(ValueMap{{"tmeet", Value("special")}}));
            }
            followerGroups.push_back(Value(group));
        }
        perFollower.push_back(Value(followerGroups));
        // One opening message per follower, at index 0. A release needs it: with an empty book
        // followerRelease returns 0.
        branchTmeet.push_back(Value(ValueVector{Value(ValueMap{{"tmeet", Value("hello")}})}));
    }
    return {{"special_tmeet", Value(perFollower)}, {"branch_tmeet", Value(branchTmeet)}};
}

// Only the class differs between the lines, so a test can control who spoke in which order. Each
// line is appended after the ones the store already holds for that follower.
void addLines(engine::KeyValueStore& store, int follower, std::initializer_list<int> classes) {
    for (int cls : classes) {
        record::appendReplyLine(store, follower,
                                record::build("01/01", follower, cls, 0, 0, 1, 0LL));
    }
}

// Reads entries 0 up to the stored count. An entry missing below the count comes back as an empty
// string, so the size of the result is always the count itself.
std::vector<std::string> timeline(const engine::KeyValueStore& store) {
    std::vector<std::string> out;
    const int count = store.getIntegerForKey(saveKey::kTimeLineIndex, 0);
    for (int i = 0; i < count; ++i) {
        out.push_back(store.getStringForKey(saveKey::timeLine(i), ""));
    }
    return out;
}

TEST(ConversationRulesTest, ProgressCountsThePlayersRepliesOnly) {
    TempStore store;
    EXPECT_EQ(conversationRules::getReplyNumber(*store, 1), 0);
    addLines(*store, 1, {2, 3, 2, 3, 2, 3});
    EXPECT_EQ(conversationRules::getReplyNumber(*store, 1), 3);
    store->setIntegerForKey(saveKey::replyLineIndex(1), 3);  // lines above the count are gone
    EXPECT_EQ(conversationRules::getReplyNumber(*store, 1), 1);
}

TEST(ConversationRulesTest, TheChainReleasesOnceAndPostsFirstTmeetThenTheReleaseGroup) {
    TempStore store;
    const auto typed = lumora::test::typed(bookWithSpecials(3, 2));
    const book::Book& book = *typed;
    EXPECT_EQ(releaseRules::followerRelease(*store, book, 2, 3), 0) << "not a chain row";
    // The return value is the id of the follower released, here 3, and 0 means nobody. The flags,
    // the reply line and the timeline checked below all come from this one call.
    EXPECT_EQ(releaseRules::followerRelease(*store, book, 2, 2), 3);
    EXPECT_TRUE(store->getBoolForKey(saveKey::followerRelease(3), false));
    // Mobs 14 and 19 must be released, while 13, just below them, must not.
    EXPECT_TRUE(store->getBoolForKey(saveKey::mobFollowerRelease(14), false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::mobFollowerRelease(19), false));
    EXPECT_FALSE(store->getBoolForKey(saveKey::mobFollowerRelease(13), false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::kTimelineBadge, false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::kHeaderBackBadge, false));

    ASSERT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(3), 0), 1);
    const std::string opening = store->getStringForKey(saveKey::replyLine(3, 0), "");
    EXPECT_EQ(record::getClassId(opening), record::kClassBranchTmeet);
    EXPECT_EQ(record::getTmeetIndex(opening), 0);

    const auto posts = timeline(*store);
    // One first tmeet plus the two tmeets of the last group make three. Groups count from 0, so
    // the last of three has branch id 2, and posts 1 and 2 carry tmeet indexes 0 and 1.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(record::getClassId(posts[0]), record::kClassFirstTmeet);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(record::getClassId(posts[static_cast<std::size_t>(i)]),
                  record::kClassSpecialTmeet);
        EXPECT_EQ(record::getBranchId(posts[static_cast<std::size_t>(i)]), 2) << "the last group";
        EXPECT_EQ(record::getTmeetIndex(posts[static_cast<std::size_t>(i)]), i - 1);
    }
    EXPECT_EQ(releaseRules::followerRelease(*store, book, 2, 2), 0) << "released once";
    EXPECT_EQ(timeline(*store).size(), 3u);
}

TEST(ConversationRulesTest, FollowerSevenBringsNoMobs) {
    TempStore store;
    // The book does hold a special group for follower 7, so missing data can't be why nothing is
    // written. An empty store with no pending write also rules out a flag stored as false.
    releaseRules::mobFollowerRelease(*store, *lumora::test::typed(bookWithSpecials(1, 1)), 7);
    EXPECT_EQ(store->keyCount(), 0u);
    EXPECT_EQ(store->pendingWriteCount(), 0u);
}

TEST(ConversationRulesTest, AMissingOpeningMessageReleasesNobody) {
    TempStore store;
    EXPECT_EQ(releaseRules::followerRelease(*store, book::Book{}, 1, 3), 0);
    EXPECT_FALSE(store->getBoolForKey(saveKey::followerRelease(2), false));
}

TEST(ConversationRulesTest, RandomDrawsReachEveryReleasedIdAndOnlyThose) {
    TempStore store;
    EXPECT_EQ(releaseRules::randomFollowerId(*store), 0) << "none released: no endless draw";
    store->setBoolForKey(saveKey::followerRelease(1), true);
    // The gap between 12 and 18 matters: a draw that merely picked from the range would bring up
    // an unreleased id.
    for (int mob : {11, 12, 18}) {
        store->setBoolForKey(saveKey::mobFollowerRelease(mob), true);
    }
    // Over 200 draws the sets drop repeats, so comparing them for equality checks both directions:
    // no released id is missed and no other id appears.
    gameRandom::seed(7);
    std::set<int> followers, mobs;
    for (int i = 0; i < 200; ++i) {
        followers.insert(releaseRules::randomFollowerId(*store));
        mobs.insert(releaseRules::randomMobFollowerId(*store));
    }
    EXPECT_EQ(followers, (std::set<int>{1}));
    EXPECT_EQ(mobs, (std::set<int>{11, 12, 18}));
}

}  // namespace
