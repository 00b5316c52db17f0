// A follower's home page: which posts it lists and in what order, its three bodies, the
// profile's layout for longer texts, the back arrow, the ending buttons and the
// scrolling effects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/CellRules.h"
#include "game/Common.h"
#include "game/GameEvents.h"
#include "game/GameManager.h"
#include "game/HomeRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"
#include "screens/ScreenRegistry.h"
#include "screens/TmHomeScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Label;
using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;

ValueVector records(const std::string& prefix, int count) {
    ValueVector out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(ValueMap{{"tmeet", prefix + std::to_string(i)}});
    }
    return out;
}

// Every follower has 40 ordinary tmeets, three messages, one choice, a special group of
// its own tmeet, a mob's and another of its own, and one cleared tmeet. Followers 1 to 3
// have profiles of one, two and three lines.
ValueMap book() {
    ValueMap b;
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    // Per-follower lists start at 0 while followers count from 1, so follower 1 reads
    // home_profile[0]. The line breaks in the first three texts give the layout test its one, two
    // and three lines.
    b["home_profile"] =
        ValueVector{Value("one line"), Value("two\nlines"), Value("three\nshort\nlines"),
                    Value("p4"),       Value("p5"),         Value("p6"),
                    Value("p7")};
    b["other_text"] = ValueMap{{"block_home", "%s has blocked you"}};
    b["normal_end"] = numbered("the end ", 7);
    b["tmeet"] = ValueVector(7, Value(ValueVector{records("post ", 40)}));
    b["branch_tmeet"] = ValueVector(7, Value(records("message ", 3)));
    b["branch"] = ValueVector(
        7, Value(ValueVector{ValueVector{
               ValueMap{{"choice", "c"}, {"tmeet", "sent"}, {"reply_id", 1}, {"fire_flag", 0}}}}));
    // An entry with a mob_id is shown as that mob's and stays off the follower's page. What
    // withdraws the third entry is the view value 0 in its packed record, not its text here.
    const ValueVector specials{ValueMap{{"tmeet", "own special"}},
                               ValueMap{{"tmeet", "mob special"}, {"mob_id", 11}},
                               ValueMap{{"tmeet", "withdrawn special"}}};
    b["special_tmeet"] = ValueVector(7, Value(ValueVector{specials}));
    b["end_tmeet"] = ValueVector(7, Value(records("cleared ", 1)));
    return b;
}

// Packs an entry with a fixed date and set 0, so entries made here differ in time by their seconds
// alone. A view of 0 makes a withdrawn post, which the page must skip.
std::string post(int f, int cls, int index, long long seconds, int view = 1) {
    return record::build("06/01", f, cls, 0, index, view, seconds);
}

class HomeListTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        useBook(book());
    }

    // Entries are written oldest first, then the count, which is one past the final position.
    // Entries left from a longer earlier call stay in the store beyond the count: after four
    // entries and then three, the old one at position 3 is still there but lies outside it.
    void timeline(const std::vector<std::string>& entries) {
        for (std::size_t n = 0; n < entries.size(); ++n) {
            store->setStringForKey(saveKey::timeLine(static_cast<int>(n)), entries[n]);
        }
        store->setIntegerForKey(saveKey::kTimeLineIndex, static_cast<int>(entries.size()));
    }
    void replyLines(int f, const std::vector<std::string>& lines) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            store->setStringForKey(saveKey::replyLine(f, static_cast<int>(j)), lines[j]);
        }
        store->setIntegerForKey(saveKey::replyLineIndex(f), static_cast<int>(lines.size()));
    }

    // The home page of follower f, entered from screen `from`.
    TmHomeScene* open(int f, int from = ScreenId::TimeLine) {
        // The current screen has to be set before withPrevious is called, since the previous
        // screen is taken from it; the back arrow's test depends on that. One frame is then run so
        // that the new scene is the running one. Without a home layer the test is marked failed
        // and nullptr returned, so callers check the result first.
        GameManager::getInstance()->currentScreenId = from;
        screenSwitch::Switch change = screenSwitch::withPrevious(ScreenId::Home);
        change.followerId = f;
        screenSwitch::switchTo(change);
        advance(1.0 / 60);
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<TmHomeScene*>(child)) {
                return layer;
            }
        }
        ADD_FAILURE() << "no home screen is running";
        return nullptr;
    }

    static Node* profile(const Common* layer) { return layer->listView->getItem(1); }
    static const Label* profileText(const Common* layer) {
        return dynamic_cast<const Label*>(profile(layer)->getChildByName("profileText"));
    }
    static Node* icon(const Common* layer) { return profile(layer)->getChildByName("icon"); }
    // Collects the packed entries in the order shown. Items that are not TlLayout cells, such as
    // the profile and the notice for an empty page, are skipped, so an empty result does not mean
    // an empty list.
    static std::vector<std::string> posts(const Common* layer) {
        std::vector<std::string> out;
        for (const Node* item : layer->listView->getItems()) {
            if (const auto* cell = dynamic_cast<const TlLayout*>(item)) {
                out.push_back(cell->entry);
            }
        }
        return out;
    }
    static bool showsDialog(const Common* layer, const std::string& text) {
        for (const Node* child : layer->getChildren()) {
            if (child->getTag() == nodeTag::kDialog && shows(child, text)) {
                return true;
            }
        }
        return false;
    }
    static bool shows(const Node* node, const std::string& text) {
        const auto* label = dynamic_cast<const Label*>(node);
        if (label != nullptr && label->getString() == text) {
            return true;
        }
        for (const Node* child : node->getChildren()) {
            if (shows(child, text)) {
                return true;
            }
        }
        return false;
    }
};

// ---- which posts are listed ------------------------------------------------------------

TEST_F(HomeListTest, ListsOnlyTheFollowersOwnShownPosts) {
    const struct {
        std::string entry;
        bool listed;
    } cases[] = {
        {post(1, record::kClassTmeet, 0, 100), true},
        {post(2, record::kClassTmeet, 1, 101), false},  // another follower's
        {post(1, record::kClassMobTmeet, 2, 102), false},
        {post(1, record::kClassEndTmeet, 0, 103), true},
        {post(1, record::kClassEndTmeetMob, 0, 104), false},
        {post(1, record::kClassFirstTmeet, 0, 105), false},
        {post(1, record::kClassDetailTmeet, 0, 106), true},
        {post(1, record::kClassDetailMob, 0, 107), false},
        {post(1, record::kClassAdTmeet, 0, 108), false},
        {post(1, record::kClassSpecialTmeet, 0, 109), true},
        {post(1, record::kClassSpecialTmeet, 1, 110), false},     // shown as a mob's
        {post(1, record::kClassSpecialTmeet, 2, 111, 0), false},  // withdrawn
    };
    // Inserting at the front turns the written order round: the listed entries at 100, 103, 106
    // and 109 are expected as 109, 106, 103, 100.
    std::vector<std::string> feed, expected;
    for (const auto& c : cases) {
        feed.push_back(c.entry);
        if (c.listed) {
            expected.insert(expected.begin(), c.entry);  // newest first
        }
    }
    timeline(feed);
    EXPECT_EQ(homeRules::homeEntries(*store, *lumora::test::typed(book()), 1), expected);
}

// homeEntries does not sort across its two sources. The reply lines come first in stored order,
// here seconds 10, 12 up to 48, then the timeline posts from the last written back. The order by
// time seen on the page is a separate step.
TEST_F(HomeListTest, ListsEveryReplyLineButThePlayersAndAtMostThirtyTimelinePosts) {
    std::vector<std::string> lines, feed, expected;
    for (int j = 0; j < 40; ++j) {
        // Even positions are the follower's messages, odd ones the player's. The index cycles
        // through 0, 1 and 2, so a message recurs, as at j = 0 and j = 6, and is still listed both
        // times: reply lines are not merged the way repeated timeline tmeets are.
        lines.push_back(
            post(1, j % 2 ? record::kClassPlayerReply : record::kClassBranchTmeet, j % 3, 10 + j));
        if (j % 2 == 0) {
            expected.push_back(lines.back());
        }
        feed.push_back(post(1, record::kClassTmeet, j, 1000 + j));
    }
    // Of the forty distinct posts the ten oldest, j = 0 to 9, fall away. The twenty reply lines do
    // not use up the limit, so the result has 20 + 30 = 50 entries.
    for (int j = 39; j >= 10; --j) {
        expected.push_back(feed[static_cast<std::size_t>(j)]);
    }
    replyLines(1, lines);
    timeline(feed);
    EXPECT_EQ(homeRules::homeEntries(*store, *lumora::test::typed(book()), 1), expected);
}

// The first and the repeated post agree in follower, class, set and index but differ in date and
// second, so a repeat is recognised by which tmeet it is and not by comparing packed strings.
// Walking back from the end meets the later one first, and that one is kept.
TEST_F(HomeListTest, ATmeetPostedAgainIsListedOnceAsItsNewestPost) {
    const std::string first = post(1, record::kClassTmeet, 5, 100);
    const std::string again = record::build("06/02", 1, record::kClassTmeet, 0, 5, 1, 200LL);
    const std::string other = post(1, record::kClassTmeet, 6, 150);
    timeline({first, other, again});
    EXPECT_EQ(homeRules::homeEntries(*store, *lumora::test::typed(book()), 1),
              (std::vector<std::string>{again, other}));
}

// The walk goes by written order, from the last entry to the first, and does not look for the
// newest time. With a retry at 1000 the post at 1001 is listed, then 999 stops the walk although
// follower 2 wrote it, so the post at 2000 is not reached. With 0 no entry is older than the retry
// and the walk gets to the start.
TEST_F(HomeListTest, AfterARetryTheWalkStopsAtTheFirstEntryOlderThanIt) {
    // Entries in the order written; the first was posted while the clock ran ahead.
    const std::string ahead = post(1, record::kClassTmeet, 0, 2000);
    const std::string older = post(2, record::kClassTmeet, 0, 999);
    const std::string othersAtRetry = post(2, record::kClassTmeet, 1, 1000);
    const std::string atRetry = post(1, record::kClassTmeet, 1, 1000);
    const std::string after = post(1, record::kClassTmeet, 2, 1001);
    const struct {
        int retried;
        std::vector<std::string> feed, listed;
    } cases[] = {
        {0, {ahead, older, atRetry, after}, {after, atRetry, ahead}},
        // The follower's post of the retry's second is hidden; 999 ends the walk.
        {1000, {ahead, older, atRetry, after}, {after}},
        // An entry of the retry's second does not end it.
        {1000, {ahead, othersAtRetry, after}, {after, ahead}},
    };
    for (const auto& c : cases) {
        store->setIntegerForKey(saveKey::followerInitTime(1), c.retried);
        timeline(c.feed);
        EXPECT_EQ(homeRules::homeEntries(*store, *lumora::test::typed(book()), 1), c.listed)
            << "retried " << c.retried << ", " << c.feed.size() << " entries";
    }
}

// Equal times are not exchanged directly, yet this is not a stable sort: for 5, 5, 7 a stable sort
// gives "cab", while swapping a with c gives "cba". Replacing the routine with std::stable_sort
// would therefore fail the first row.
TEST_F(HomeListTest, SortsNewestFirstAndEqualTimesNeverSwapWithEachOther) {
    const struct {
        std::vector<int> seconds;  // of items a, b, c ...
        std::string order;
    } cases[] = {
        {{5, 5, 7}, "cba"},  // a moves behind b when it is swapped with the newer c
        {{7, 5, 5}, "abc"}, {{5, 7, 5}, "bac"}, {{1, 2, 3}, "cba"}, {{4}, "a"}, {{}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, char>> items;
        for (std::size_t i = 0; i < c.seconds.size(); ++i) {
            items.emplace_back(c.seconds[i], static_cast<char>('a' + i));
        }
        homeRules::sortNewestFirst(items, [](const auto& item) { return item.first; });
        std::string order;
        for (const auto& item : items) {
            order += item.second;
        }
        EXPECT_EQ(order, c.order);
    }
}

// Here the two sources are merged by time: the message at 300 lands between the posts at 500 and
// 100. The player's reply at 400 and follower 3's post at 200 are left out.
TEST_F(HomeListTest, ThePageListsThePostsAsCellsNewestFirst) {
    const std::string message = post(1, record::kClassBranchTmeet, 0, 300);
    const std::string older = post(1, record::kClassTmeet, 0, 100);
    const std::string newer = post(1, record::kClassTmeet, 1, 500);
    replyLines(1, {message, post(1, record::kClassPlayerReply, 0, 400)});
    timeline({older, post(3, record::kClassTmeet, 0, 200), newer});
    TmHomeScene* screen = open(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(posts(screen), (std::vector<std::string>{newer, message, older}));

    // Follower 1's post at 600 is stored while the page is open, and the reload picks it up. Had
    // the new cells been added to the old ones there would be 3 + 4 = 7 posts. The six items are
    // the two fixed ones plus four cells.
    timeline(
        {older, post(3, record::kClassTmeet, 0, 200), newer, post(1, record::kClassTmeet, 2, 600)});
    screen->reloadHomePage();
    EXPECT_EQ(posts(screen).size(), 4u) << "a reload rebuilds the page rather than adding";
    EXPECT_EQ(screen->listView->getItems().size(), 6u);
    EXPECT_TRUE(errors().empty());
}

// The timeline changes after the page is open, so the page is out of date until the announcement.
// The number alone does not identify a follower: chara 1 with byFollower false is someone else and
// must not cause a reload.
TEST_F(HomeListTest, AFollowersOwnPostReloadsThatFollowersPageOnly) {
    const std::string first = post(1, record::kClassTmeet, 0, 100);
    const std::string added = post(1, record::kClassTmeet, 1, 200);
    const struct {
        int chara;
        bool byFollower, reloads;
    } cases[] = {{1, true, true}, {3, true, false}, {1, false, false}};
    for (const auto& c : cases) {
        timeline({first});
        TmHomeScene* screen = open(1);
        ASSERT_NE(screen, nullptr);
        timeline({first, added});
        // No frame is run before the check, so the reload has to happen within the announcement
        // itself.
        gameEvents::announce(gameEvents::Post{c.chara, c.byFollower});
        EXPECT_EQ(posts(screen).size(), c.reloads ? 2u : 1u)
            << "chara " << c.chara << (c.byFollower ? " (follower)" : " (not a follower)");
    }
}

// ---- the page --------------------------------------------------------------------------

TEST_F(HomeListTest, TheBodyFollowsBlockAndFlaming) {
    // Blocking takes precedence over flaming, as the third row shows. Follower 4 gets the body
    // without posts while its flaming flag is set, follower 6 with neither flag set.
    const struct {
        int follower;
        bool blocked, flamedNow;
        std::string text;
        bool separator, posts, noPosts;
    } cases[] = {
        {1, false, false, "one line", true, true, false},
        {1, true, false, "F1 has blocked you", false, false, false},
        {1, true, true, "F1 has blocked you", false, false, false},
        {4, false, true, "p4", true, false, true},
        {6, false, false, "p6", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        store->setBoolForKey(saveKey::followerBlock(c.follower), c.blocked);
        store->setBoolForKey(saveKey::followerFireNow(c.follower), c.flamedNow);
        // The follower has one post of its own in each case, so a page without cells is the body's
        // doing and not an empty timeline.
        timeline({post(c.follower, record::kClassTmeet, 0, 100)});
        TmHomeScene* screen = open(c.follower);
        ASSERT_NE(screen, nullptr);
        const Label* text = profileText(screen);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_EQ(text->getColor(), c.blocked ? cellRules::kGrey : engine::Color3B::BLACK);
        EXPECT_EQ(profile(screen)->getChildByName("separator") != nullptr, c.separator);
        EXPECT_EQ(posts(screen).size(), c.posts ? 1u : 0u);
        // Two fixed items, plus either the single post's cell or the notice that there are no
        // posts. A blocked page has neither, so its last item is the profile itself.
        const std::size_t items = c.posts || c.noPosts ? 3 : 2;
        ASSERT_EQ(screen->listView->getItems().size(), items);
        EXPECT_EQ(shows(screen->listView->getItems().back(), "まだ投稿はありません"), c.noPosts);
        EXPECT_TRUE(screen->homePageReady);
    }
}

TEST_F(HomeListTest, ALongerProfileRaisesThePartsAboveItByAsMuchAsThePageGrows) {
    // Followers 1, 2 and 3 have profile texts of one, two and three lines.
    for (int follower : {1, 2, 3}) {
        SCOPED_TRACE(follower);
        store->setBoolForKey(saveKey::followerClearNow(follower), true);
        TmHomeScene* screen = open(follower);
        ASSERT_NE(screen, nullptr);
        const Node* page = profile(screen);
        const auto* text = dynamic_cast<const engine::Label*>(profileText(screen));
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->getStringNumLines(), follower);
        // One step per line, the text's own line height on screen.
        const float step = text->getLineHeight() * text->getScale();
        EXPECT_NEAR(step, 28.8f, 0.01f);
        // With a step of 28.8 the raise is 0, 28.8 and 57.6, giving page heights of 264, 292.8 and
        // 321.6. Positions count from the page's bottom edge, so parts above the text must rise by
        // the added height to keep their distance from the top.
        const float raise = step * static_cast<float>(follower - 1);
        EXPECT_FLOAT_EQ(page->getContentSize().height, 264 + raise);
        EXPECT_FLOAT_EQ(icon(screen)->getPositionY(), 160 + raise);
        EXPECT_FLOAT_EQ(page->getChildByName("btnNormalEnd")->getPositionY(), 235 + raise);
        EXPECT_FLOAT_EQ(page->getChildByName("btnFlamingEnd")->getPositionY(), 235 + raise);
        EXPECT_FLOAT_EQ(page->getChildByName("name")->getPositionY(), 95 + raise);
        EXPECT_FLOAT_EQ(page->getChildByName("id")->getPositionY(), 85 + raise);
        // The text hangs from its top edge, as the computation of its bottom shows. The top rises
        // by one step for each added line while the text grows downwards by about as much, so its
        // lower end stays clear of the separator.
        EXPECT_FLOAT_EQ(text->getPositionY(), 35 + raise);
        // The text ends above the separator, whatever its length.
        const float bottom =
            text->getPositionY() - text->getContentSize().height * text->getScale();
        EXPECT_GT(bottom, 2.0f);
        // Only follower 2's cleared name carries the lock, and it moves with the name.
        const Node* lock = page->getChildByName("lock");
        ASSERT_EQ(lock != nullptr, follower == 2);
        if (lock != nullptr) {
            EXPECT_FLOAT_EQ(lock->getPositionY(), 97 + raise);
        }
    }
}

TEST_F(HomeListTest, TheBackArrowReturnsOnlyToTheScreensThatOpenHomePages) {
    // The screens returned to are not what this test is about.
    for (int id :
         {ScreenId::TimeLine, ScreenId::Reply, ScreenId::Talk, ScreenId::Mail, ScreenId::Detail}) {
        screenSwitch::registerScreen(id, [] { return std::make_unique<engine::Scene>(); });
    }
    for (int from : {ScreenId::TimeLine, ScreenId::Reply, ScreenId::Talk, ScreenId::Mail,
                     ScreenId::Detail, ScreenId::Splash, ScreenId::FireEnding, ScreenId::Home,
                     ScreenId::News, ScreenId::NewsDetail, ScreenId::MyPage}) {
        TmHomeScene* screen = open(1, from);
        ASSERT_NE(screen, nullptr);
        tap(screen->getChildByName("backArrow")->getChildByName("btnBack"));
        const bool returns = from == ScreenId::TimeLine || from == ScreenId::Reply ||
                             from == ScreenId::Talk || from == ScreenId::Mail ||
                             from == ScreenId::Detail;
        // When the arrow works the two ids trade places: the screen come from is current and Home
        // is previous. Otherwise both must still be as open() left them.
        const GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->currentScreenId, returns ? from : ScreenId::Home) << "from " << from;
        EXPECT_EQ(gm->previousScreenId, returns ? ScreenId::Home : from) << "from " << from;
        advance(0.5);
    }
}

TEST_F(HomeListTest, TheEndingButtonsReplayTheEndingsReachedAndFollowerSevensTheOtherWayRound) {
    // Follower 3's normal button opens the text dialog and its flaming button the FireEnding
    // screen. Follower 7's normal button leads to TrueEnding and its flaming button opens the
    // dialog. In the last two rows the ending is not reached and the tap must change nothing.
    const struct {
        int follower;
        bool flamingButton, reached;
        int screen;          // shown after the tap
        std::string dialog;  // normal-end dialog opened, or ""
    } cases[] = {
        {3, false, true, ScreenId::Home, "the end 3"}, {3, true, true, ScreenId::FireEnding, ""},
        {7, false, true, ScreenId::TrueEnding, ""},    {7, true, true, ScreenId::Home, "the end 7"},
        {3, false, false, ScreenId::Home, ""},         {7, true, false, ScreenId::Home, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.follower) + (c.flamingButton ? " flaming" : " normal"));
        store->setBoolForKey(saveKey::followerClear(c.follower), c.reached);
        store->setBoolForKey(saveKey::followerFire(c.follower), c.reached);
        TmHomeScene* screen = open(c.follower);
        ASSERT_NE(screen, nullptr);
        const auto* button = dynamic_cast<const engine::ui::Button*>(
            profile(screen)->getChildByName(c.flamingButton ? "btnFlamingEnd" : "btnNormalEnd"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.reached);
        // A locked button is disabled but keeps its bright look; the lock child is what marks it.
        EXPECT_TRUE(button->isBright());
        EXPECT_EQ(button->getChildByName("lock") == nullptr, c.reached);
        // The manager outlives the cases, so the return screen set by an earlier ending is cleared
        // first. Taking the effects likewise empties their record, which leaves just those of the
        // tap for the comparison below.
        GameManager::getInstance()->endingReturnScreen = 0;
        takeEffects();
        tap(button);
        const GameManager* gm = GameManager::getInstance();
        EXPECT_EQ(gm->currentScreenId, c.screen);
        EXPECT_EQ(gm->endingReturnScreen, c.screen == ScreenId::Home ? 0 : ScreenId::Home);
        EXPECT_EQ(showsDialog(screen, c.dialog), !c.dialog.empty());
        EXPECT_EQ(takeEffects(), c.reached ? std::vector<int>{20} : std::vector<int>{});
        advance(1.5);  // let an ending's fade finish before the next case
    }
}

// ---- scrolling -------------------------------------------------------------------------

TEST_F(HomeListTest, ScrollingDownShrinksTheIconAndPinsTheCover) {
    std::vector<std::string> feed;
    for (int j = 0; j < 30; ++j) {
        feed.push_back(post(1, record::kClassTmeet, j, 100 + j));
    }
    timeline(feed);
    TmHomeScene* screen = open(1);
    ASSERT_NE(screen, nullptr);
    engine::ui::ListView* list = screen->listView;
    // The inner container's y is negative at the top of the list and rises to 0 at the bottom, so
    // scrolling down means adding the distance to this value.
    const float top = list->getInnerContainerPosition().y;
    ASSERT_LT(top, -1000) << "the page must be tall enough to scroll";
    const auto scrollTo = [&](float down) { list->setInnerContainerPosition({0, top + down}); };

    scrollTo(10);  // the first move only records where the page started
    EXPECT_FLOAT_EQ(screen->homeBaseOffset, top + 10);
    EXPECT_FLOAT_EQ(icon(screen)->getScale(), 1);
    // The icon's scale changes by 0.01 per point moved since the previous position, kept between
    // 0.5 and 1. From 10 to 30 is 20 points, so 0.8; going on to 111 would give -0.01 and stops at
    // 0.5. The scale therefore depends on the path: 60 gives 1.0 the first time and 0.8 the
    // second. The pin goes by the distance from the start, where 101 points are too few and 103
    // enough.
    const struct {
        float down;  // from the top
        float scale;
        bool pinned;
    } steps[] = {
        {30, 0.8f, false},   // 20 points down
        {111, 0.5f, false},  // the pin distance is counted from the recorded start
        {113, 0.5f, true},  {60, 1.0f, false},  // back up by 53 points: grows, at most to 1
        {40, 1.0f, false},  {80, 0.6f, false}, {60, 0.8f, false},
    };
    for (const auto& s : steps) {
        scrollTo(s.down);
        EXPECT_NEAR(icon(screen)->getScale(), s.scale, 1e-5) << s.down;
        EXPECT_EQ(screen->getChildByTag(nodeTag::kHomeCover) != nullptr, s.pinned) << s.down;
    }

    // At the very bottom the cover is pinned but the icon is left as it is.
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    EXPECT_NEAR(icon(screen)->getScale(), 0.8f, 1e-5);
    const Node* pinned = screen->getChildByTag(nodeTag::kHomeCover);
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->getPosition(), engine::Vec2(0, 1136 - 74));
    EXPECT_EQ(pinned->getLocalZOrder(), 6);

    // The jump to the bottom did not count as the previous position. The move is still measured
    // from 60, and 240 points down take the icon to its minimum; measured from the bottom it would
    // be a move up and the icon would grow.
    scrollTo(300);
    ASSERT_NEAR(icon(screen)->getScale(), 0.5f, 1e-5);
    // The list itself stays 300 points down, so the icon's return to full size comes from this
    // event and not from a position.
    screen->homeListScrolled(Common::HomeScroll::ReachedTop);
    advance(0.2);
    EXPECT_FLOAT_EQ(icon(screen)->getScale(), 1);
}

// Follower 1 is blocked and follower 6 has the body without posts. With posts, -400 would be
// recorded as the start, the 100 points to -300 would shrink the icon to its minimum and -100
// would pin the cover. Here not even the start is recorded.
TEST_F(HomeListTest, APageWithoutPostsIgnoresScrolling) {
    for (int f : {1, 6}) {
        store->setBoolForKey(saveKey::followerBlock(1), true);
        TmHomeScene* screen = open(f);
        ASSERT_NE(screen, nullptr);
        for (float y : {-400.0f, -300.0f, -100.0f}) {
            screen->listView->setInnerContainerPosition({0, y});
        }
        EXPECT_FLOAT_EQ(icon(screen)->getScale(), 1) << f;
        EXPECT_EQ(screen->getChildByTag(nodeTag::kHomeCover), nullptr) << f;
        EXPECT_FLOAT_EQ(screen->homeBaseOffset, 0) << f;
    }
}

TEST_F(HomeListTest, TheScreenHasItsListBackArrowAndFooterButNoHeader) {
    TmHomeScene* screen = open(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getChildByTag(nodeTag::kListView), screen->listView);
    EXPECT_EQ(screen->listView->getPosition(), engine::Vec2(0, 1136));
    EXPECT_FLOAT_EQ(screen->listView->getContentSize().height, 1136 - 75);
    EXPECT_NE(screen->getChildByTag(nodeTag::kFooter), nullptr);
    EXPECT_EQ(screen->getChildByTag(nodeTag::kHeader), nullptr);
    const Node* arrow = screen->getChildByName("backArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getLocalZOrder(), 10);
    EXPECT_TRUE(errors().empty());
}

// A missing text is reported but not fatal: the page opens with an empty label. The single error
// per case shows that just the text in use is looked up, home_profile for an open page and
// other_text for a blocked one.
TEST_F(HomeListTest, MissingProfileTextsAreContentErrorsNamingTheEntry) {
    ValueMap broken = book();
    broken.erase("home_profile");
    broken.erase("other_text");
    useBook(broken);
    const struct {
        bool blocked;
        std::string entry;
    } cases[] = {{false, "home_profile[0]"}, {true, "other_text.block_home"}};
    for (const auto& c : cases) {
        store->setBoolForKey(saveKey::followerBlock(1), c.blocked);
        TmHomeScene* screen = open(1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(profileText(screen)->getString(), "");
        // Taken once into a local, because errors() hands over what was logged since the call
        // before; the second case must count one error, not two.
        const std::vector<std::string> logged = errors();
        ASSERT_EQ(logged.size(), 1u) << c.entry;
        EXPECT_NE(logged[0].find(c.entry), std::string::npos) << logged[0];
    }
}

}  // namespace
