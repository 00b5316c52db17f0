// The timeline feed: the automatic post of each share of the draw, the first-tmeet
// re-post, which entries the timeline lists, and the rebuild of the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/TimelineRules.h"
#include "game/TlLayout.h"
#include "screens/TmTimeLineScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;

constexpr long long kStart = 1767225600;  // the fixture clock's start

// Numbers the texts from 0: prefix "end " with count 2 gives "end 0" and "end 1".
ValueVector tmeets(const std::string& prefix, int count) {
    ValueVector out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(ValueMap{{"tmeet", prefix + std::to_string(i)}});
    }
    return out;
}
// Three groups of three tmeets per follower, two tmeets per mob, end tmeets for
// followers 1 and 2 only, five promotions.
ValueMap book() {
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["name_mob"] = numbered("M", 19);
    b["id_mob"] = numbered("m", 19);
    ValueVector groups;
    for (int g = 0; g < 3; ++g) {
        groups.emplace_back(tmeets("group" + std::to_string(g) + " ", 3));
    }
    // The seven followers share the same groups, so tests tell their posts apart by the number in
    // the record and not by the text.
    b["tmeet"] = ValueVector(7, Value(groups));
    b["tmeet_mob"] = ValueVector(9, Value(tmeets("mob ", 2)));
    // Just two lists for seven followers: a cleared follower 3 has nothing to draw from, which one
    // of the conversation cases relies on.
    b["end_tmeet"] = ValueVector{Value(tmeets("end ", 2)), Value(tmeets("end ", 2))};
    ValueVector ads;
    for (int i = 0; i < 5; ++i) {
        ads.emplace_back(ValueMap{{"tmeet", "ad " + std::to_string(i)}, {"url", "https://x.org"}});
    }
    b["tmeet_ad"] = ads;
    b["first_tmeet"] = tmeets("first ", 7);
    // Indexed by follower, branch and position. Branch 0 is an ordinary special tmeet; branch 1
    // carries a mob_id, so it appears under mob 12 and not under the follower.
    b["special_tmeet"] = ValueVector(
        7, Value(ValueVector{tmeets("special ", 1),
                             ValueVector{ValueMap{{"tmeet", "as mob"}, {"mob_id", 12}}}}));
    return b;
}

// A record with branch and index 0. By default it is visible and dated at the fixture clock's
// start, so entry(1, record::kClassFirstTmeet) has the number 010700000.
std::string entry(int chara, int cls, long long seconds = kStart, int view = 1) {
    return record::build("01/01", chara, cls, 0, 0, view, seconds);
}

// Draws that hand out the given values in turn.
timelineRules::Draw draws(std::vector<std::uint32_t> values) {
    // The position is held by a shared pointer so that copies of the draw go on in one sequence.
    // After the last value it starts again: draws({12}) gives 12 for ever.
    auto next = std::make_shared<std::size_t>(0);
    return [values, next] { return values[(*next)++ % values.size()]; };
}

bool noFlaming(const std::string&) {
    return false;
}

class TimelineFeedTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The same book is given to the fixture for code that reads it by itself and kept in
        // settings for the rules that take it as an argument.
        useBook(book());
        settings = book();
    }

    // Entry 0 is the oldest. A shorter feed does not erase higher entries of an earlier one; they
    // merely fall beyond the count, so feed({}) empties the timeline by setting it to 0.
    void feed(const std::vector<std::string>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            store->setStringForKey(saveKey::timeLine(static_cast<int>(i)), entries[i]);
        }
        // The index key holds the number of entries, which is also the number the next post will
        // get.
        store->setIntegerForKey(saveKey::kTimeLineIndex, static_cast<int>(entries.size()));
    }
    std::vector<std::string> stored() const {
        std::vector<std::string> out;
        for (int i = 0; i < store->getIntegerForKey(saveKey::kTimeLineIndex, 0); ++i) {
            out.push_back(store->getStringForKey(saveKey::timeLine(i), ""));
        }
        return out;
    }
    void release(int f) { store->setBoolForKey(saveKey::followerRelease(f), true); }
    // n entries of mob 11 (or of chara).
    static std::vector<std::string> many(int n, int chara = 11, int cls = record::kClassMobTmeet) {
        return std::vector<std::string>(static_cast<std::size_t>(n), entry(chara, cls));
    }

    ValueMap settings;
};

TEST_F(TimelineFeedTest, DrawPicksFollowerMobOrPromotionalPost) {
    // With one follower and one mob released, the draw has no choice of author and the case value
    // r alone decides the kind of post.
    release(1);
    store->setBoolForKey(saveKey::mobFollowerRelease(13), true);
    // The rows sit on the edges of the ranges: 0 to 59 is a follower, 60 to 94 a mob, 95 to 99 a
    // promotion. The draw of 12 picks index 0 of three tmeets, index 0 of a mob's two, and index 2
    // of five promotions, whose chara number is the index plus one, 03.
    const struct {
        int r;
        timelineRules::PostKind kind;
        const char* number;  // chara, class, branch, index
        const char* log;
    } cases[] = {
        {0, timelineRules::PostKind::Follower, "010000000", "通常ツイート"},
        {59, timelineRules::PostKind::Follower, "010000000", "通常ツイート"},
        {60, timelineRules::PostKind::Mob, "130100000", "モブツイート"},
        {94, timelineRules::PostKind::Mob, "130100000", "モブツイート"},
        {95, timelineRules::PostKind::Promotional, "031000002", "Velkor広告"},
        {99, timelineRules::PostKind::Promotional, "031000002", "Velkor広告"},
    };
    for (const auto& c : cases) {
        // Empties the log, so a line from an earlier case cannot satisfy this one.
        takeLog();
        // The posts pile up over the cases, so growth is measured from the count just before each.
        const int before = store->getIntegerForKey(saveKey::kTimeLineIndex, 0);
        const timelineRules::Post post = timelineRules::addAutomaticPost(
            *store, *lumora::test::typed(settings), c.r, draws({12}));
        EXPECT_EQ(post.kind, c.kind) << c.r;
        EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), before + 1) << c.r;
        const std::string stored = store->getStringForKey(saveKey::timeLine(before), "");
        EXPECT_EQ(stored, post.entry);
        EXPECT_EQ(record::getTmeetNo(stored), c.number) << c.r;
        EXPECT_TRUE(logged(c.log)) << c.r;
        EXPECT_EQ(store->pendingWriteCount(), 0u) << "flushed";
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(TimelineFeedTest, FollowerPostFollowsTheConversation) {
    // Adds n player replies to the talk with follower f; their number decides which tmeet group
    // the follower posts from.
    const auto replies = [this](int f, int n) {
        for (int i = 0; i < n; ++i) {
            record::appendReplyLine(*store, f, entry(f, record::kClassPlayerReply));
        }
    };
    // The number reads as chara, class, branch, index. The draw of 4 gives index 1 of three
    // tmeets, and six replies move on to group 1, hence 010001001. Eleven replies lie past the
    // last group. Of two end tmeets the same draw gives index 0, hence 020500000.
    const struct {
        const char* what;
        int follower;
        bool cleared;
        int replies;
        const char* number;  // "": nothing posted
        const char* log;     // "": neither line
    } cases[] = {
        {"ordinary tmeet of group 0", 1, false, 0, "010000001", "通常ツイート"},
        {"ordinary tmeet of group 1", 1, false, 6, "010001001", "通常ツイート"},
        {"no tmeet group", 1, false, 11, "", "通常ツイート"},
        {"follower 6 never posts", 6, false, 0, "", "通常ツイート"},
        {"cleared: an end tmeet", 2, true, 0, "020500000", "エンドツイート:2"},
        {"cleared beyond the end_tmeet list", 3, true, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves exactly one follower released and sets all reply counts to 0, so the posts and
        // replies of one case do not steer the next.
        for (int f = 1; f <= 7; ++f) {
            store->setBoolForKey(saveKey::followerRelease(f), f == c.follower);
            store->setIntegerForKey(saveKey::replyLineIndex(f), 0);
        }
        store->setBoolForKey(saveKey::followerClearNow(c.follower), c.cleared);
        replies(c.follower, c.replies);
        feed({});
        takeLog();

        // The value 10 lies in the follower range, so each case takes the follower branch.
        const timelineRules::Post post =
            timelineRules::addAutomaticPost(*store, *lumora::test::typed(settings), 10, draws({4}));
        // The follower is reported even when nothing was posted; an empty entry is what marks that
        // outcome.
        EXPECT_EQ(post.charaId, c.follower);
        EXPECT_EQ(record::getTmeetNo(post.entry), c.number);
        EXPECT_EQ(stored().size(), post.entry.empty() ? 0u : 1u);
        if (*c.log != '\0') {
            EXPECT_TRUE(logged(c.log));
        } else {
            EXPECT_FALSE(logged("通常ツイート") || logged("エンドツイート"));
        }
        // Having nothing to say is a normal outcome here and logs no error, unlike the empty lists
        // of the book further down.
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

TEST_F(TimelineFeedTest, PromotionalEntryStoresItsListIndex) {
    // Moves the clock off its start, so the seconds in the record must come from the time of
    // posting.
    clock->setUnixSeconds(kStart + 77);
    // 9 modulo the five promotions: index 4.
    const timelineRules::Post post =
        timelineRules::addAutomaticPost(*store, *lumora::test::typed(settings), 97, draws({9}));
    const std::string stored = store->getStringForKey(saveKey::timeLine(0), "");
    // The record is date, nine-digit number, view flag and seconds, joined without separators. In
    // the number 051000004, 05 is the chara, 10 the class, 00 the branch and 004 the list index.
    EXPECT_EQ(stored, calendar::getDateString() + "051000004" + "1" + std::to_string(kStart + 77));
    EXPECT_EQ(post.charaId, 5);
}

TEST_F(TimelineFeedTest, EmptyListToDrawFromPostsNothingAndSaysSo) {
    ValueMap bare = settings;
    bare["tmeet_ad"] = ValueVector{};
    // One mob is listed but has no tmeets. Mob 11, released below, is the first mob, so the error
    // must name position 0.
    bare["tmeet_mob"] = ValueVector{ValueVector{}};
    store->setBoolForKey(saveKey::mobFollowerRelease(11), true);
    const struct {
        int r;
        const char* named;
    } cases[] = {{95, "tmeet_ad"}, {60, "tmeet_mob[0]"}};
    for (const auto& c : cases) {
        const timelineRules::Post post =
            timelineRules::addAutomaticPost(*store, *lumora::test::typed(bare), c.r, draws({0}));
        EXPECT_TRUE(post.entry.empty());
        // This local list hides the fixture's logged() inside the loop. One error is expected in
        // both rounds, so errors() also has to clear what it hands over.
        const std::vector<std::string> logged = errors();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.named), std::string::npos) << logged[0];
    }
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 0);

    // Now the book is complete but no mob may post: again no entry, and again one error.
    store->setBoolForKey(saveKey::mobFollowerRelease(11), false);
    EXPECT_TRUE(
        timelineRules::addAutomaticPost(*store, *lumora::test::typed(settings), 60, draws({0}))
            .entry.empty());
    EXPECT_EQ(errors().size(), 1u) << "no mob released";
}

TEST_F(TimelineFeedTest, RepostKeepsAPendingFollowersFirstTmeetWithinReach) {
    const std::string first1 = entry(1, record::kClassFirstTmeet);
    const std::string promoOfTwo = entry(2, record::kClassAdTmeet);  // promotion index 1
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Newest first: a promotion numbered as follower 2, five posts of follower 2, 25 mob
    // posts, then follower 1's first tmeet.
    const std::vector<std::string> mixed =
        plus(plus({first1}, many(25)), plus(many(5, 2, record::kClassTmeet), {promoOfTwo}));
    // The limit is 30 newer entries: with 29 the first tmeet is still within reach, with 30 it is
    // posted again. In the mixed feed 31 entries are newer; six of them are numbered as follower
    // 2, so blocking that follower brings the count below 30.
    const struct {
        const char* what;
        std::vector<std::string> feed;  // oldest first
        bool blockTwo;
        int reposted;
    } cases[] = {
        {"first tmeet with 29 newer", plus({first1}, many(29)), false, 0},
        {"first tmeet with 30 newer", plus({first1}, many(30)), false, 1},
        {"30 entries and nothing below", many(30), false, 0},
        {"31 entries, no first tmeet", many(31), false, 1},
        {"a blocked follower's entries do not count", mixed, true, 0},
        {"unblocked they do", mixed, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Follower 1 is the only one released and has not been opened, so it is the one that can
        // be pending.
        release(1);
        store->setBoolForKey(saveKey::followerBlock(2), c.blockTwo);
        feed(c.feed);
        // Both badges are lowered first, so one raised by an earlier case is not taken for this
        // one's.
        store->setBoolForKey(saveKey::kTimelineBadge, false);
        store->setBoolForKey(saveKey::kHeaderBackBadge, false);

        // The result is the id of the follower whose first tmeet was posted again, or 0 for none.
        EXPECT_EQ(timelineRules::addThroughTmeet(*store), c.reposted);
        const std::vector<std::string> after = stored();
        ASSERT_EQ(after.size(), c.feed.size() + (c.reposted != 0 ? 1u : 0u));
        EXPECT_EQ(store->getBoolForKey(saveKey::kTimelineBadge, false), c.reposted != 0);
        EXPECT_EQ(store->getBoolForKey(saveKey::kHeaderBackBadge, false), c.reposted != 0);
        if (c.reposted != 0) {
            // The copy is a first tmeet of follower 1, class 07, added as the newest entry and
            // visible.
            EXPECT_EQ(record::getTmeetNo(after.back()), "010700000");
            EXPECT_EQ(record::getViewFlag(after.back()), 1);
            EXPECT_EQ(store->pendingWriteCount(), 0u);
        }
    }
}

TEST_F(TimelineFeedTest, RepostLogsTheEntryBeyondReach) {
    release(2);
    std::vector<std::string> entries = many(31);
    // With 31 entries, entry 0 is the first that has 30 newer ones. It gets mob 12 so that the
    // logged record can be told from the other thirty.
    entries[0] = entry(12, record::kClassMobTmeet);
    feed(entries);
    ASSERT_EQ(timelineRules::addThroughTmeet(*store), 2);
    EXPECT_TRUE(logged("time_line0:" + entries[0] + " 再投稿"));
}

TEST_F(TimelineFeedTest, RepostOnePendingFollowerPerCallLowerIdFirstNeverSix) {
    // Released out of order, so the expected 3 before 7 comes from the ids and not from the order
    // of release.
    for (int f : {6, 7, 3}) {
        release(f);
    }
    release(4);
    store->setBoolForKey(saveKey::followerAddTalklist(4), true);  // opened: not pending
    feed(many(40));
    std::vector<int> order;
    for (int call = 0; call < 4; ++call) {
        order.push_back(timelineRules::addThroughTmeet(*store));
    }
    // Once 3 and 7 have been posted again, their first tmeets are the newest entries and within
    // reach, so the remaining calls find nobody. Follower 6 is passed over although it is
    // released.
    EXPECT_EQ(order, (std::vector<int>{3, 7, 0, 0}));
    // The 40 entries plus the two posted again.
    EXPECT_EQ(stored().size(), 42u);

    feed({});
    EXPECT_EQ(timelineRules::addThroughTmeet(*store), 0) << "an empty feed";
    EXPECT_EQ(stored().size(), 0u);
}

TEST_F(TimelineFeedTest, WindowListsTheNewestVisibleEntries) {
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i) {
        // Each entry has its own second; otherwise the forty records would be equal and a wrong
        // order would go unnoticed.
        forty.push_back(entry(11, record::kClassMobTmeet, kStart + i));
    }
    feed(forty);
    const std::vector<std::string> rows = timelineRules::timelineWindow(*store, noFlaming);
    // The 29 rows run without a gap from the newest back: row 0 is entry 39, row 12 is entry 27
    // and row 28 is entry 11. Entries 0 to 10 are left out.
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(rows.front(), forty[39]);
    EXPECT_EQ(rows[12], forty[27]) << "the empty position takes no entry";
    EXPECT_EQ(rows.back(), forty[11]);

    feed({});
    EXPECT_TRUE(timelineRules::timelineWindow(*store, noFlaming).empty());
}

TEST_F(TimelineFeedTest, HiddenEntriesAreSkipped) {
    store->setBoolForKey(saveKey::followerBlock(2), true);
    // The limit is exclusive: follower 3's posts show from second 11 on, and one made in second 10
    // itself is still hidden.
    store->setIntegerForKey(saveKey::followerInitTime(3), static_cast<int>(kStart + 10));
    const std::string flaming = entry(4, record::kClassTmeet);
    // A promotion has no follower as its author, yet its chara number is compared like any other,
    // so blocking follower 2 hides the promotion numbered 2 as well.
    const struct {
        const char* what;
        std::string entry;
        bool visible;
    } cases[] = {
        {"shown", entry(1, record::kClassTmeet), true},
        {"withdrawn", entry(1, record::kClassSpecialTmeet, kStart, 0), false},
        {"a blocked follower's", entry(2, record::kClassTmeet), false},
        {"a promotion numbered as a blocked follower", entry(2, record::kClassAdTmeet), false},
        {"before the retry", entry(3, record::kClassTmeet, kStart + 9), false},
        {"in the second of the retry", entry(3, record::kClassTmeet, kStart + 10), false},
        {"after the retry", entry(3, record::kClassTmeet, kStart + 11), true},
        {"a flaming follower's own", flaming, false},
    };
    std::vector<std::string> all, shown;
    for (const auto& c : cases) {
        // The flaming check is passed in as a function, so the rule can run here without a screen
        // layer; it matches just the one prepared record.
        const bool visible = timelineRules::isVisible(
            *store, c.entry, [&](const std::string& e) { return e == flaming; });
        EXPECT_EQ(visible, c.visible) << c.what;
        all.push_back(c.entry);
        if (c.visible) {
            // Inserted at the front because the feed is stored oldest first while the window lists
            // newest first.
            shown.insert(shown.begin(), c.entry);
        }
    }
    // The same entries once more as a whole feed: the window has to leave out the ones isVisible
    // refused and keep the others in order.
    feed(all);
    EXPECT_EQ(
        timelineRules::timelineWindow(*store, [&](const std::string& e) { return e == flaming; }),
        shown);
}

// The rules as the screen layer runs them.
class TimelineLayerTest : public TimelineFeedTest {
  protected:
    // Runs a plain Common layer as the given screen, with the id set before the layer exists. The
    // scene owns the layer, so the returned pointer is good only while the director keeps that
    // scene; a later stage() call replaces it.
    Common* stage(int screen, bool withList = true) {
        director->reset();
        GameManager::getInstance()->currentScreenId = screen;
        auto scene = engine::Scene::create();
        Common* layer = scene->addChild(std::make_unique<Common>());
        // Without a list the layer stands for a screen that has none, which a reload has to cope
        // with.
        if (withList) {
            layer->createScreenListView(0);
        }
        director->runWithScene(std::move(scene));
        return layer;
    }
    static std::vector<std::string> rows(const Common* layer) {
        std::vector<std::string> out;
        for (const engine::Node* item : layer->listView->getItems()) {
            const auto* row = dynamic_cast<const TlLayout*>(item);
            // An item of another type becomes "?", so it fails the comparison instead of being
            // dereferenced as null.
            out.push_back(row != nullptr ? row->entry : "?");
        }
        return out;
    }
};

TEST_F(TimelineLayerTest, ReloadRebuildsTheListAndHidesAFlamingFollowersPosts) {
    // Marks follower 1 as flaming, which hides the posts made under the follower's own name.
    store->setBoolForKey(saveKey::followerFireNow(1), true);
    const std::string own = entry(1, record::kClassTmeet, kStart + 1);
    // Branch 1, index 0 of follower 1's special tmeets is the one with mob_id 12. It appears under
    // the mob's name, so it stays on the list although follower 1 is flaming.
    const std::string asMob =
        record::build("01/01", 1, record::kClassSpecialTmeet, 1, 0, 1, kStart + 2);
    const std::string mob = entry(11, record::kClassMobTmeet, kStart + 3);
    feed({own, asMob, mob});
    Common* layer = stage(ScreenId::TimeLine);
    layer->reloadTimeLine();
    // The second reload shows that the list is rebuilt and not added to; otherwise the two rows
    // would appear twice.
    layer->reloadTimeLine();
    EXPECT_EQ(rows(layer), (std::vector<std::string>{mob, asMob}));
    EXPECT_EQ(errors(), std::vector<std::string>{});

    feed({});
    layer->reloadTimeLine();
    EXPECT_TRUE(rows(layer).empty());

    Common* bare = stage(ScreenId::TimeLine, false);
    // Noted before the reload, so a list created on the way would show as an extra child.
    const std::size_t children = bare->getChildrenCount();
    feed({mob});
    bare->reloadTimeLine();
    EXPECT_EQ(bare->getChildrenCount(), children) << "no list, nothing to rebuild";
}

TEST_F(TimelineLayerTest, AutomaticPostShowsAtTheTopOfTheTimeline) {
    // One follower and one mob are released so that both of those kinds have an author; a
    // promotion needs none.
    release(1);
    store->setBoolForKey(saveKey::mobFollowerRelease(11), true);
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    feed({entry(11, record::kClassMobTmeet)});
    director->reset();
    GameManager::getInstance()->currentScreenId = ScreenId::TimeLine;
    // This runs the real timeline screen and not the bare layer of stage(), so the list is the one
    // the screen builds for itself.
    director->runWithScene(TmTimeLineScene::createScene());
    auto* layer = dynamic_cast<Common*>(director->getRunningScene()->getChildren().front());
    ASSERT_NE(layer, nullptr);
    for (int post = 0; post < 5; ++post) {
        layer->addTimeLineTmeet();  // whatever the draw, something is posted
        const std::vector<std::string> feedNow = stored();
        // The feed began with one entry, so after the first round, post 0, it holds two.
        ASSERT_EQ(feedNow.size(), static_cast<std::size_t>(post + 2));
        ASSERT_FALSE(rows(layer).empty());
        // The newest record in the store must be the top row at once, which shows that the post
        // also rebuilt the list.
        EXPECT_EQ(rows(layer).front(), feedNow.back());
    }
}

TEST_F(TimelineLayerTest, RepostRaisesTheBadgesOnScreen) {
    release(1);
    // Follower 1 is pending and 31 entries hold no first tmeet, so one call is enough to post it
    // again as entry 32.
    feed(many(31));
    Common* layer = stage(ScreenId::Detail);
    // The footer has to exist before the post, or the badge would have no tab to appear on.
    layer->createFooter();
    // Drops the effects played so far, so the list read at the end holds just what the new post
    // played: sound 28, once.
    takeEffects();
    layer->addThroughTmeet();
    EXPECT_EQ(stored().size(), 32u);
    ASSERT_NE(layer->footerTabs[0], nullptr);
    EXPECT_EQ(layer->footerTabs[0]->getChildrenCount(), 1u) << "the timeline tab's badge";
    EXPECT_EQ(takeEffects(), std::vector<int>{28});
}

}  // namespace
