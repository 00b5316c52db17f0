// The header and the tab footer of the social screens, driven as a player would: each
// screen's header, every back button and tab pressed through the touch dispatcher and
// where it leads, the tutorial lock, and the unread badges.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "platform/RecordingHost.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using Effects = std::vector<int>;

// The values index layer->footerTabs through tab(), and one test loops from kTimeline to kMyPage,
// so they must stay contiguous and in the order of that container.
enum Tab { kTimeline, kTalk, kNews, kMail, kMyPage };

// A test opens a screen with open(), taps through tap() or tapHeader(), then reads the outcome
// from landing(), takeEffects(), openDialog() or the store. The save store and the GameManager
// singleton carry over between open() calls within a test, so a loop over cases has to reset the
// flags it sets.
class HeaderFooterTest : public lumora::test::GameFixture {
  protected:
    // The base set-up comes first because it provides the store. The tutorial counts as finished
    // by default, since back buttons and tabs other than mail do nothing before that; a test about
    // the lock writes false itself.
    void SetUp() override {
        GameFixture::SetUp();
        store->setBoolForKey(saveKey::kTutorialEnd, true);
    }

    // A fresh layer of screen (entered from prev, showing follower) with the header and
    // the footer that screen has, running as the only scene.
    Common* open(int screen, int prev = ScreenId::TimeLine, int follower = 0) {
        director->reset();
        GameManager* gm = GameManager::getInstance();
        // The ids are written before the header and footer are built, because Common takes no
        // arguments here and picks its title, buttons and marked tab from the screen, previous
        // screen and follower held by GameManager.
        gm->currentScreenId = screen;
        gm->previousScreenId = prev;
        gm->currentFollowerId = follower;
        auto scene = engine::Scene::create();
        // The scene owns the layer; the member keeps a plain pointer for the helpers.
        layer = scene->addChild(std::make_unique<Common>());
        // Home therefore has no header, and header() gives null there. head() and tapHeader()
        // dereference it unchecked, so they must not be used on Home.
        if (screen != ScreenId::Home) {
            layer->createHeader();
        }
        if (screen != ScreenId::Reply && screen != ScreenId::Mail) {
            layer->createFooter();
        }
        // The address has to be taken before the move on the next line, which leaves the local
        // pointer empty.
        shown = scene.get();
        director->runWithScene(std::move(scene));
        // Sounds recorded while the screen was being set up are dropped, so the next takeEffects()
        // reports just what the test does after open().
        takeEffects();
        return layer;
    }

    Node* header() const { return layer->getChildByTag(nodeTag::kHeader); }
    Node* head() const { return header()->getChildByName("spriteHead"); }
    engine::ui::Button* tab(int t) const { return layer->footerTabs[static_cast<std::size_t>(t)]; }

    void tapHeader(const char* name) { tap(header()->findDescendantByName(name)); }

    // Where the last tap led, a frame later: "stay", or the screen id shown now and
    // the transition ("none", "slide-left 0.3", "slide-right 0.3", "other").
    std::string landing() {
        // One frame lets a requested scene change take effect, yet it is far shorter than a 0.3
        // second slide. The running scene is then still the transition object, whose direction and
        // duration can be read.
        advance(1.0 / 60);
        engine::Scene* now = director->getRunningScene();
        if (now == shown) {
            return "stay";
        }
        std::string how = "none";
        // The slide is tested before the general transition type, so that a slide is described by
        // its direction and time and only another kind of transition ends as "other".
        if (auto* slide = dynamic_cast<engine::TransitionSlideIn*>(now)) {
            char text[32];
            // A frame into the slide, the incoming scene is still off its final place. A negative
            // x means it enters from the left, giving for example "slide-left 0.3".
            std::snprintf(text, sizeof text, "%s %.1f",
                          slide->getInScene()->getPositionX() < 0 ? "slide-left" : "slide-right",
                          static_cast<double>(slide->getDuration()));
            how = text;
        } else if (dynamic_cast<engine::TransitionScene*>(now) != nullptr) {
            how = "other";
        }
        return std::to_string(GameManager::getInstance()->currentScreenId) + " " + how;
    }

    // An empty string stands for no open dialog, so callers can compare the result with a name
    // without a null check.
    std::string openDialog() const {
        Node* dialog = layer->getChildByTag(nodeTag::kDialog);
        return dialog != nullptr ? dialog->getName() : "";
    }

    // A null node or one that is not a sprite gives false, because dynamic_cast yields null for
    // both. The check for a null frame keeps a sprite without a frame from matching a name for
    // which the cache returns null too.
    static bool showsFrame(Node* node, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }

    // The badge disc on a tab, checked for its place; nullptr when the tab has none.
    Node* badgeOn(int t, float dx) {
        // dx is the tab's own horizontal offset: the callers pass 35 for the timeline, 40 for
        // talk, 32 for news and 30 for mail. For 35 the badge must sit at (93, 68).
        engine::ui::Button* button = tab(t);
        if (button->getChildrenCount() == 0) {
            return nullptr;
        }
        // EXPECT is used because the ASSERT macros return without a value and so cannot be used in
        // a function that returns a pointer. A wrong count is reported and the first child is
        // still examined.
        EXPECT_EQ(button->getChildrenCount(), 1u) << "a badge is the tab's only child";
        Node* badge = button->getChildren().front();
        EXPECT_TRUE(showsFrame(badge, "batch.png"));
        EXPECT_EQ(badge->getPosition(), Vec2(128 - dx, 75 - 7));
        return badge;
    }
    // Reads a badge as "!" for the exclamation mark, the label's text for a number, and "?" for
    // anything else. A null badge also gives "?", so countOn(badgeOn(...)) on a missing badge
    // fails the comparison instead of crashing.
    static std::string countOn(Node* badge) {
        if (badge == nullptr || badge->getChildrenCount() != 1) {
            return "?";
        }
        Node* child = badge->getChildren().front();
        if (showsFrame(child, "batch_bikkurimark.png")) {
            EXPECT_EQ(child->getPosition(), Vec2(20, 20));
            return "!";
        }
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label == nullptr) {
            return "?";
        }
        EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(label->getPosition(), Vec2(20, 18));
        EXPECT_FLOAT_EQ(label->getScale(), 18 / 50.0f);
        return label->getString();
    }

    // Follower id as the conversation list knows them, the last reply line of class.
    void onTalkList(int id, int lastClass) {
        // Both flags are needed to put a follower on the list. Follower 6 in the count test is
        // released but not added, and its open branch is not counted.
        store->setBoolForKey(saveKey::followerRelease(id), true);
        store->setBoolForKey(saveKey::followerAddTalklist(id), true);
        store->setStringForKey(
            saveKey::replyLine(id, 0),
            record::build("01/01", id, record::kClassBranchTmeet, 0, 0, 1, 1767225600LL));
        // The second line is stamped 60 after the first, and its class is what decides whether the
        // player owes a reply: a branch left open counts, a player's reply does not.
        store->setStringForKey(saveKey::replyLine(id, 1),
                               record::build("01/01", id, lastClass, 0, 0, 1, 1767225660LL));
        store->setIntegerForKey(saveKey::replyLineIndex(id), 2);
    }

    // Not owned. It is valid only while the scene made by the latest open() is alive, so nodes
    // taken from it should not be kept across another open().
    Common* layer = nullptr;
    // Kept only to be compared with the running scene in landing(); it is not dereferenced.
    engine::Scene* shown = nullptr;
};

TEST_F(HeaderFooterTest, EachScreenGetsItsTitleAndButtons) {
    // The flag names include the follower id. With follower 4 on screen, "follower_fire4" brings
    // up the retry button while "follower_fire3" must not, which shows that only the current
    // follower's ending counts.
    const struct {
        int screen, follower;
        const char* flag;   // a save key set true first, or nullptr
        const char* title;  // nullptr: none
        bool back, retry, share;
    } cases[] = {
        {ScreenId::TimeLine, 0, nullptr, "name_timeline.png", false, false, true},
        {ScreenId::Reply, 3, nullptr, "name_chara03.png", true, false, false},
        {ScreenId::Reply, 3, "follower_clear3", "name_chara03.png", true, true, false},
        {ScreenId::Reply, 4, "follower_fire4", "name_chara04.png", true, true, false},
        {ScreenId::Reply, 4, "follower_fire3", "name_chara04.png", true, false, false},
        {ScreenId::Talk, 0, nullptr, "name_kaiwalist.png", false, false, false},
        {ScreenId::News, 0, nullptr, "name_news.png", false, false, false},
        {ScreenId::NewsDetail, 2, nullptr, "name_news.png", true, false, false},
        {ScreenId::Mail, 6, nullptr, "name_chara06.png", true, false, false},
        {ScreenId::Mail, 6, "follower_fire6", "name_chara06.png", true, true, false},
        {ScreenId::Detail, 0, nullptr, "name_tubuyaki.png", true, false, false},
        {ScreenId::MyPage, 0, nullptr, nullptr, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) +
                     (c.flag ? std::string(" ") + c.flag : ""));
        // The flag is raised before each build, so the check after open() proves that creating the
        // header clears it, whichever screen it is.
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
        if (c.flag != nullptr) {
            store->setBoolForKey(c.flag, true);
        }
        // Empties the log, so that errors() below speaks of this case alone.
        takeLog();
        open(c.screen, ScreenId::TimeLine, c.follower);
        EXPECT_EQ(errors(), std::vector<std::string>{}) << "every node and frame was found";
        if (c.flag != nullptr) {
            // The header has already been built, so the flag can go. Left set, "follower_fire4"
            // would make the next row, which also shows follower 4, display the retry button it
            // must not have.
            store->setBoolForKey(c.flag, false);
        }
        // The default is the opposite of what is expected, so a key missing from the store would
        // fail too: the header must have written false.
        EXPECT_FALSE(store->getBoolForKey(saveKey::kHeaderBackBadge, true));

        // ASSERT ends the test here, because the lines below dereference the header.
        ASSERT_NE(header(), nullptr);
        EXPECT_EQ(header()->getLocalZOrder(), 10);
        EXPECT_EQ(header()->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(header()->getPosition(), Vec2(320, 1136));
        Node* status = header()->getChildByName("spriteStatus");
        // Tag 1000 is the connection icon among the status sprite's children. The header's own
        // children use the same number for the back badge, so the parent matters in a lookup.
        Node* icon = status->getChildByTag(1000);
        EXPECT_TRUE(showsFrame(icon, "mi_fi.png"));
        EXPECT_EQ(icon->getPosition(), Vec2(115, status->getContentSize().height / 2));
        EXPECT_EQ(icon->getLocalZOrder(), 3);

        Node* title = head()->getChildByName("spriteTitle");
        if (c.title != nullptr) {
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(showsFrame(title, c.title));
            EXPECT_EQ(title->getPosition(), Vec2(320, 40));
        } else {
            EXPECT_EQ(title, nullptr);
        }
        // isVisible() is compared as the node's own setting, independent of its parent. That is
        // why my page expects the share sprite to be visible although the head holding it is
        // hidden.
        EXPECT_EQ(head()->getChildByName("spriteBack")->isVisible(), c.back);
        EXPECT_EQ(head()->getChildByName("spriteRetry")->isVisible(), c.retry);
        EXPECT_EQ(head()->getChildByName("spriteShare")->isVisible(), c.share);
        const bool onMyPage = c.screen == ScreenId::MyPage;
        EXPECT_EQ(head()->isVisible(), !onMyPage);
        EXPECT_EQ(header()->getChildByName("btnMovie")->isVisible(), !onMyPage);
    }
}

TEST_F(HeaderFooterTest, BackButtonsReturnWhereTheScreenLeads) {
    // The number in lands is the screen id as landing() prints it, such as 6 for the timeline, 9
    // for talk and 10 for news, so renumbering ScreenId means changing these strings. Reply and
    // mail follow the back target; the news article goes to 10 and the detail screen to 6 even
    // when the target is Talk.
    const struct {
        int screen, backTarget;
        const char* lands;
    } cases[] = {
        {ScreenId::Reply, ScreenId::TimeLine, "6 slide-left 0.3"},
        {ScreenId::Reply, ScreenId::Talk, "9 slide-left 0.3"},
        // Targets beyond the usual ones: the social screen the player came from, else
        // the timeline.
        {ScreenId::Reply, ScreenId::Home, "8 slide-left 0.3"},
        {ScreenId::Reply, ScreenId::Detail, "14 slide-left 0.3"},
        {ScreenId::Reply, ScreenId::Reply, "6 slide-left 0.3"},
        {ScreenId::Reply, ScreenId::FireEnding, "6 slide-left 0.3"},
        {ScreenId::Reply, 99, "6 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::TimeLine, "6 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::Home, "8 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::Talk, "9 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::News, "10 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::NewsDetail, "11 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::MyPage, "13 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::Detail, "14 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::Mail, "6 slide-left 0.3"},
        {ScreenId::Mail, ScreenId::Splash, "6 slide-left 0.3"},
        {ScreenId::NewsDetail, ScreenId::Talk, "10 slide-left 0.3"},
        {ScreenId::Detail, ScreenId::Talk, "6 slide-left 0.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) + " back target " +
                     std::to_string(c.backTarget));
        // News is the previous screen throughout, to tell it apart from the back target. Reply
        // with the unusable target 99 lands on 6, not on 10, so the fallback is the timeline and
        // not the previous screen.
        open(c.screen, ScreenId::News, 6);
        GameManager::getInstance()->headerBackTarget = c.backTarget;
        tapHeader("btnBack");
        EXPECT_EQ(landing(), c.lands);
        EXPECT_EQ(GameManager::getInstance()->previousScreenId, c.screen);
        // Going back records the screen just left as the previous one but leaves the back target
        // unchanged.
        EXPECT_EQ(GameManager::getInstance()->headerBackTarget, c.backTarget);
        EXPECT_EQ(takeEffects(), Effects{});
    }
}

TEST_F(HeaderFooterTest, TabsLeadByWhereTheScreenWasEnteredFrom) {
    // The same tab can lead to different places. Talk with previous screen Reply returns to the
    // conversation (7) from Home, opens the list (9) from the timeline, and stays put when the
    // list is already shown.
    const struct {
        int tab, prev, cur, follower;
        const char* lands;
    } cases[] = {
        {kTimeline, ScreenId::TimeLine, ScreenId::TimeLine, 0, "stay"},
        {kTimeline, ScreenId::TimeLine, ScreenId::Home, 2, "6 slide-left 0.3"},
        {kTimeline, ScreenId::Talk, ScreenId::Home, 2, "6 none"},
        {kTimeline, ScreenId::Detail, ScreenId::TimeLine, 0, "6 none"},
        {kTimeline, ScreenId::TimeLine, ScreenId::News, 0, "6 none"},
        {kTalk, ScreenId::Reply, ScreenId::Talk, 3, "stay"},
        {kTalk, ScreenId::Reply, ScreenId::TimeLine, 3, "9 none"},
        {kTalk, ScreenId::Reply, ScreenId::Home, 3, "7 slide-left 0.3"},
        // My page entered from a conversation through the player's own icon: no
        // follower to return to, so the list.
        {kTalk, ScreenId::Reply, ScreenId::MyPage, 0, "9 none"},
        {kTalk, ScreenId::Talk, ScreenId::Home, 3, "9 slide-left 0.3"},
        {kTalk, ScreenId::Talk, ScreenId::Talk, 0, "9 none"},
        {kTalk, ScreenId::TimeLine, ScreenId::Home, 3, "9 none"},
        {kNews, ScreenId::News, ScreenId::NewsDetail, 1, "10 none"},
        {kNews, ScreenId::TimeLine, ScreenId::News, 0, "10 none"},
        {kMyPage, ScreenId::Reply, ScreenId::MyPage, 0, "13 none"},
        {kMyPage, ScreenId::TimeLine, ScreenId::Home, 5, "13 none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " prev " + std::to_string(c.prev) + " cur " +
                     std::to_string(c.cur));
        open(c.cur, c.prev, c.follower);
        tap(tab(c.tab));
        // This holds for the "stay" rows as well: the tab is disabled by the press itself, not by
        // a scene change. It is checked before landing() runs the frame that may replace the
        // scene.
        EXPECT_FALSE(tab(c.tab)->isEnabled()) << "a second tap is ignored";
        EXPECT_EQ(takeEffects(), Effects{21});
        EXPECT_EQ(landing(), c.lands);
        const GameManager* gm = GameManager::getInstance();
        // The previous screen moves on only when a scene change happens. Talk pressed on Home
        // after Reply records Home, while a "stay" row keeps the value it was opened with.
        EXPECT_EQ(gm->previousScreenId, std::string(c.lands) == "stay" ? c.prev : c.cur);
        EXPECT_EQ(gm->currentFollowerId, c.follower);
    }
}

TEST_F(HeaderFooterTest, MailTabOpensTheMailOnceItsFollowerHasAppeared) {
    for (const bool tutorialEnd : {true, false}) {
        SCOPED_TRACE(tutorialEnd ? "after the tutorial" : "during the tutorial");
        store->setBoolForKey(saveKey::kTutorialEnd, tutorialEnd);
        // Has to be written in each round, because the first round ends with follower 6 released.
        store->setBoolForKey(saveKey::followerRelease(6), false);
        open(ScreenId::Home, ScreenId::Talk, 2);
        tap(tab(kMail));
        // A refused press has its own sound, 23 instead of 21, and leaves the tab enabled so that
        // it can be pressed again.
        EXPECT_EQ(takeEffects(), Effects{23});
        EXPECT_EQ(openDialog(), "DialogNotMail");
        EXPECT_TRUE(tab(kMail)->isEnabled());
        EXPECT_EQ(landing(), "stay");

        store->setBoolForKey(saveKey::followerRelease(6), true);
        open(ScreenId::Home, ScreenId::Talk, 2);
        tap(tab(kMail));
        EXPECT_FALSE(tab(kMail)->isEnabled());
        EXPECT_EQ(takeEffects(), Effects{21});
        EXPECT_EQ(landing(), "12 slide-right 0.3");
        const GameManager* gm = GameManager::getInstance();
        // The mail switches the current follower from 2 to 6 and records Home as the back target,
        // the value that the mail screen's back button later follows.
        EXPECT_EQ(gm->currentFollowerId, 6);
        EXPECT_EQ(gm->headerBackTarget, ScreenId::Home);
        EXPECT_EQ(gm->previousScreenId, ScreenId::Home);
    }
}

TEST_F(HeaderFooterTest, DuringTheTutorialBackButtonsAndTabsOtherThanMailAreInert) {
    store->setBoolForKey(saveKey::kTutorialEnd, false);
    for (int screen : {ScreenId::Reply, ScreenId::Mail, ScreenId::NewsDetail, ScreenId::Detail}) {
        SCOPED_TRACE("back on screen " + std::to_string(screen));
        open(screen, ScreenId::TimeLine, screen == ScreenId::Mail ? 6 : 1);
        // With the tutorial finished, this target would lead to the timeline, or to the news list
        // from an article, so "stay" can only come from the lock.
        GameManager::getInstance()->headerBackTarget = ScreenId::TimeLine;
        tapHeader("btnBack");
        EXPECT_EQ(landing(), "stay");
        // landing() returns "stay" without looking at the screen id, so the id is checked
        // separately.
        EXPECT_EQ(GameManager::getInstance()->currentScreenId, screen);
    }
    for (int t : {kTimeline, kTalk, kNews, kMyPage}) {
        SCOPED_TRACE("tab " + std::to_string(t));
        open(ScreenId::Home, ScreenId::TimeLine, 1);
        tap(tab(t));
        // The lock acts before the usual effects of a press: the tab is not disabled and sound 21
        // is not played.
        EXPECT_TRUE(tab(t)->isEnabled());
        EXPECT_EQ(takeEffects(), Effects{});
        EXPECT_EQ(landing(), "stay");
    }
}

TEST_F(HeaderFooterTest, CurrentTabIsMarkedNotBright) {
    // On Home the previous screen chooses the mark, so Detail gives the timeline tab and Reply the
    // talk tab. The other screens have a tab of their own, whatever came before.
    const struct {
        int cur, prev, marked;  // -1: none
    } cases[] = {
        {ScreenId::TimeLine, ScreenId::Talk, kTimeline},
        {ScreenId::Detail, ScreenId::TimeLine, kTimeline},
        {ScreenId::Talk, ScreenId::TimeLine, kTalk},
        {ScreenId::News, ScreenId::TimeLine, kNews},
        {ScreenId::NewsDetail, ScreenId::News, kNews},
        {ScreenId::MyPage, ScreenId::TimeLine, kMyPage},
        {ScreenId::Home, ScreenId::TimeLine, kTimeline},
        {ScreenId::Home, ScreenId::Detail, kTimeline},
        {ScreenId::Home, ScreenId::Reply, kTalk},
        {ScreenId::Home, ScreenId::Talk, kTalk},
        {ScreenId::Home, ScreenId::Mail, kMail},
        {ScreenId::Home, ScreenId::Loading, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cur " + std::to_string(c.cur) + " prev " + std::to_string(c.prev));
        open(c.cur, c.prev);
        Node* footer = layer->getChildByTag(nodeTag::kFooter);
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->getLocalZOrder(), 10);
        EXPECT_EQ(footer->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(footer->getPosition(), Vec2(320, 0));
        for (int t = kTimeline; t <= kMyPage; ++t) {
            // With marked at -1 no index matches, so each tab must be bright. The marked tab is
            // only drawn differently and stays enabled, so it can still be pressed.
            EXPECT_EQ(tab(t)->isBright(), t != c.marked) << "tab " << t;
            EXPECT_TRUE(tab(t)->isEnabled()) << "tab " << t;
        }
    }
}

TEST_F(HeaderFooterTest, MarkBadgesShowElsewhereAndAreClearedOnTheirOwnScreen) {
    // The flags are set before open(), because building the footer already draws the badges.
    store->setBoolForKey(saveKey::kTimelineBadge, true);
    store->setBoolForKey(saveKey::kMailNoticeBadge, true);
    open(ScreenId::Talk);
    EXPECT_EQ(countOn(badgeOn(kTimeline, 35)), "!");
    EXPECT_EQ(countOn(badgeOn(kMail, 30)), "!");
    EXPECT_TRUE(store->getBoolForKey(saveKey::kTimelineBadge, false)) << "kept until seen";
    EXPECT_EQ(takeEffects(), Effects{}) << "building the footer is silent";
    // The argument asks for the sound. Two badges are redrawn here, yet 28 is heard once;
    // badgeOn() then confirms that the redraw replaced the old disc instead of adding a second.
    layer->updateFooterBadge(true);
    EXPECT_EQ(takeEffects(), Effects{28}) << "one sound for the badges drawn";
    EXPECT_EQ(countOn(badgeOn(kTimeline, 35)), "!");

    open(ScreenId::TimeLine);
    EXPECT_EQ(badgeOn(kTimeline, 35), nullptr);
    // Showing the timeline clears its own flag, while the mail flag is untouched and its badge is
    // drawn again on the new footer.
    EXPECT_FALSE(store->getBoolForKey(saveKey::kTimelineBadge, true));
    EXPECT_EQ(countOn(badgeOn(kMail, 30)), "!");

    // The mail screen has no footer of its own; were one there, it would clear its flag.
    GameManager::getInstance()->currentScreenId = ScreenId::Mail;
    layer->updateFooterBadge(false);
    EXPECT_FALSE(store->getBoolForKey(saveKey::kMailNoticeBadge, true));
}

TEST_F(HeaderFooterTest, CountBadgesCountWhatThePlayerOwesAndWhatIsUnread) {
    // Each follower differs from follower 1 in one respect that should exclude it: 3 is blocked, 4
    // has just been cleared, 5 has just been fired. Only 1 and 7 are left, so the talk count is 2.
    onTalkList(1, record::kClassBranchTmeet);  // owes a reply
    onTalkList(2, record::kClassPlayerReply);  // waits for the follower
    onTalkList(3, record::kClassBranchTmeet);
    store->setBoolForKey(saveKey::followerBlock(3), true);
    onTalkList(4, record::kClassBranchTmeet);
    store->setBoolForKey(saveKey::followerClearNow(4), true);
    onTalkList(5, record::kClassBranchTmeet);
    store->setBoolForKey(saveKey::followerFireNow(5), true);
    onTalkList(7, record::kClassBranchTmeet);                 // owes a reply
    store->setBoolForKey(saveKey::followerRelease(6), true);  // not on the list
    store->setStringForKey(saveKey::replyLine(6, 0),
                           record::build("01/01", 6, record::kClassBranchTmeet, 0, 0, 1, 1LL));
    store->setIntegerForKey(saveKey::replyLineIndex(6), 1);
    // These four are candidates for the news count. Follower 3 drops out as already read and 7 for
    // want of an article, which leaves 1 and 6.
    for (int id : {1, 3, 6, 7}) {
        store->setBoolForKey(saveKey::followerFire(id), true);
    }
    store->setBoolForKey(saveKey::followerShowNews(3), true);  // read already

    open(ScreenId::TimeLine);
    EXPECT_EQ(layer->getTalkMenuBadgeCount(), 2);
    EXPECT_EQ(layer->getNewsMenuBadgeCount(), 2) << "followers 1 and 6; 7 has no article";
    EXPECT_EQ(countOn(badgeOn(kTalk, 40)), "2");
    EXPECT_EQ(countOn(badgeOn(kNews, 32)), "2");

    // A new count replaces the old badge; a count fallen to 0 leaves it as it was.
    store->setBoolForKey(saveKey::followerShowNews(1), true);
    // Blocking 1 and 7 takes the talk count from 2 to 0, while reading follower 1's article takes
    // the news count from 2 to 1. One badge is redrawn, so one sound is expected.
    store->setBoolForKey(saveKey::followerBlock(1), true);
    store->setBoolForKey(saveKey::followerBlock(7), true);
    layer->updateFooterBadge(true);
    EXPECT_EQ(countOn(badgeOn(kNews, 32)), "1");
    EXPECT_EQ(countOn(badgeOn(kTalk, 40)), "2");
    EXPECT_EQ(takeEffects(), Effects{28});

    // Follower 6 was the last unread article, so both counts are now 0 and the badges keep their
    // old numbers, 1 and 2.
    store->setBoolForKey(saveKey::followerShowNews(6), true);
    layer->updateFooterBadge(true);
    EXPECT_EQ(takeEffects(), Effects{}) << "nothing drawn, nothing heard";
    EXPECT_EQ(countOn(badgeOn(kNews, 32)), "1");
}

TEST_F(HeaderFooterTest, BackBadgeOnTheConversationReplacesAnyEarlierOne) {
    open(ScreenId::Reply, ScreenId::TimeLine, 2);
    // The second round starts with the badge of the first still on the header, which is what puts
    // the replacement to the test.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
        layer->updateHeader();
        EXPECT_EQ(takeEffects(), Effects{28});
        EXPECT_FALSE(store->getBoolForKey(saveKey::kHeaderBackBadge, true));
        int badges = 0;
        // Counted by hand, because getChildByTag() returns a single node and would not reveal a
        // duplicate with the same tag.
        for (Node* child : header()->getChildren()) {
            badges += child->getTag() == 1000 ? 1 : 0;
        }
        EXPECT_EQ(badges, 1);
        Node* badge = header()->getChildByTag(1000);
        EXPECT_TRUE(showsFrame(badge, "batch.png"));
        EXPECT_EQ(badge->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(badge->getPosition(), Vec2(66, 80));
        EXPECT_EQ(badge->getLocalZOrder(), 3);
        EXPECT_EQ(countOn(badge), "!");
    }
    layer->updateHeader();
    EXPECT_EQ(takeEffects(), Effects{}) << "no flag, no badge sound";

    // Elsewhere the flag is only cleared; without a header nothing happens at all.
    open(ScreenId::TimeLine);
    store->setBoolForKey(saveKey::kHeaderBackBadge, true);
    layer->updateHeader();
    EXPECT_EQ(header()->getChildByTag(1000), nullptr);
    EXPECT_FALSE(store->getBoolForKey(saveKey::kHeaderBackBadge, true));
    EXPECT_EQ(takeEffects(), Effects{});
    // Home has no header, so updateHeader() must leave before it touches the flag. The default of
    // false in the check below makes sure that the stored true is still there.
    open(ScreenId::Home, ScreenId::TimeLine, 2);
    store->setBoolForKey(saveKey::kHeaderBackBadge, true);
    layer->updateHeader();
    EXPECT_TRUE(store->getBoolForKey(saveKey::kHeaderBackBadge, false));
}

TEST_F(HeaderFooterTest, RetryAppearsWhenTheConversationEndsAndOpensTheRetryDialog) {
    open(ScreenId::Reply, ScreenId::TimeLine, 2);
    // The node is fetched once and watched through several updateHeader() calls, so the update has
    // to toggle this sprite rather than rebuild it.
    Node* retry = head()->getChildByName("spriteRetry");
    layer->updateHeader();
    EXPECT_FALSE(retry->isVisible());
    // The current follower is 2, so the ending of follower 3 must not bring up the button.
    store->setBoolForKey(saveKey::followerFireNow(3), true);  // another follower
    layer->updateHeader();
    EXPECT_FALSE(retry->isVisible());

    store->setBoolForKey(saveKey::followerFireNow(2), true);
    layer->updateHeader();
    EXPECT_TRUE(retry->isVisible());
    store->setBoolForKey(saveKey::kTutorialEnd, false);  // the retry button ignores it
    tapHeader("btnRetry");
    EXPECT_EQ(takeEffects(), Effects{});
    // Either sign is enough: a dialog node of that name on the layer, or a log entry that names
    // createRetryDialog.
    EXPECT_TRUE(openDialog() == "DialogRetry" || logged("createRetryDialog"))
        << "the retry dialog was asked for";
}

TEST_F(HeaderFooterTest, StatusAreaKeepsOneConnectionIcon) {
    open(ScreenId::TimeLine);
    Node* status = header()->getChildByName("spriteStatus");
    // Two extra sprites are planted under tags 1003 and 2001. After both updates exactly two
    // children may remain, so the planted ones must have been removed without taking the
    // connection icon or the clock.
    status->addChild(engine::Sprite::create(), 0, 1003);
    status->addChild(engine::Sprite::create(), 0, 2001);  // a recovery countdown
    layer->updateRemainingReply();
    layer->updateRecoveryTime();
    // The connection icon, and the clock beside it.
    ASSERT_EQ(status->getChildrenCount(), 2u);
    EXPECT_TRUE(showsFrame(status->getChildByTag(1000), "mi_fi.png"));
    EXPECT_NE(status->getChildByName("labelClock"), nullptr);
}

TEST_F(HeaderFooterTest, ShareHandsTheBooksTextToTheShareSheet) {
    open(ScreenId::TimeLine);
    // The text is copied before the tap and read from the layer's own book, so the expectation
    // follows the book's content instead of repeating it.
    const std::string text = *layer->book->shareBase;
    // Discards host calls made while the screen was opening, so the comparison below sees the
    // share call alone.
    host->takeCalls();
    tapHeader("btnShare");
    EXPECT_EQ(takeEffects(), Effects{20});
    EXPECT_EQ(host->takeCalls(),
              (std::vector<platform::RecordingHost::Call>{
                  {"showShareDialog", {text, "twitter.android", "shareimg.jpg"}}}));

    // The "share" entry exists but has no "base". The screen is opened again so that the new layer
    // works with this book; the tap must then log the missing key and not open the share sheet.
    useBook({{"share", engine::ValueMap{}}});
    open(ScreenId::TimeLine);
    host->takeCalls();
    tapHeader("btnShare");
    EXPECT_TRUE(host->takeCalls().empty());
    EXPECT_TRUE(logged("\"share\"/\"base\""));
}

}  // namespace
