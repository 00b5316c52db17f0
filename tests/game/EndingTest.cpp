// The flaming endings, the credits roll and the true ending: what each screen loads and
// plays, the first credits' release of follower 7, the true ending's taps and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "screens/EndRollScene.h"
#include "screens/FireEndingScene.h"
#include "screens/ScreenRegistry.h"
#include "screens/TrueEndingScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;

// Fixture for the ending screens. A test enters an ending through enter(), moves time forward with
// advance(), then reads what came of it: the running scene, the current screen id, the store, and
// the sounds, host calls and errors collected since they were last taken.
class EndingTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // This comes before the loop so that the plain Common layers are what the four return
        // screens end up with. A return then runs none of their real screen code.
        registerScreens();
        // The screens an ending goes back to are plain layers here.
        for (int id : {ScreenId::TimeLine, ScreenId::Reply, ScreenId::Home, ScreenId::Mail}) {
            screenSwitch::registerScreen(id, &createScreenScene<Common>);
        }
        // Followers' names, ids, first posts and one ordinary post each: what the flaming
        // ending's card shows.
        engine::ValueVector firsts, tmeets;
        // first_tmeet is a flat list with one post per follower, while tmeet is nested as
        // follower, branch, post. A record with branch 0 and index 1 for follower 3 therefore
        // leads to "燃えた投稿3", which the card test relies on.
        for (int f = 1; f <= 7; ++f) {
            firsts.push_back(lumora::test::tmeet("はじめまして" + std::to_string(f)));
            tmeets.emplace_back(engine::ValueVector{engine::Value(
                engine::ValueVector{lumora::test::tmeet("いつもの" + std::to_string(f)),
                                    lumora::test::tmeet("燃えた投稿" + std::to_string(f))})});
        }
        // Only the entries the endings read are filled in. end_roll_after is the message the first
        // credits close with, and the tests look for exactly this text.
        useBook(engine::ValueMap{
            {"dialog", engine::ValueMap{{"end_roll_after", "ありがとうございました"}}},
            {"name", lumora::test::numbered("フォロワー", 7)},
            {"id", lumora::test::numbered("follower_", 7)},
            {"first_tmeet", firsts},
            {"tmeet", tmeets}});
    }

    // Enters ending `screen` from `from` as the game does, and waits for the entry fade.
    template <class T>
    T* enter(int screen, int from, int followerId = 0) {
        // The screen and follower ids must be in place before toEnding() is called, because the
        // ending takes its way back from the screen that was current. Taking the sounds here means
        // that the caller's next takeSounds() holds only what this entry played.
        GameManager* gm = GameManager::getInstance();
        gm->currentScreenId = from;
        gm->currentFollowerId = followerId;
        takeSounds();
        screenSwitch::switchTo(screenSwitch::toEnding(screen));
        // After 1.2 s the transition is over and the running scene is the ending's own, so its
        // layer is a direct child. This time counts towards the timelines of the screen: a test
        // that waits another 6.6 s stands at about 7.8 s.
        advance(1.2);
        for (Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) {
                return layer;
            }
        }
        // ADD_FAILURE does not stop the test, so callers check the returned pointer with ASSERT_NE
        // before they use it.
        ADD_FAILURE() << "screen " << screen << " is not running";
        return nullptr;
    }

    // Has a value only while a fade is the running scene. The -1 returned otherwise equals no real
    // duration, so a switch that never began fails the comparison.
    float leavingFade() const {
        auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
        return fade != nullptr ? fade->getDuration() : -1;
    }
    static int screen() { return GameManager::getInstance()->currentScreenId; }

    // Looks below the dialog node only, so the same text elsewhere on the layer does not count. No
    // dialog at all gives false, which the second credits test uses.
    static bool showsDialog(const Common* layer, const std::string& text) {
        const Node* dialog = layer->getChildByTag(nodeTag::kDialog);
        return dialog != nullptr && shows(dialog, text);
    }
    // Searches depth first and needs the whole string to match, not a part of it. The node must
    // not be null; showsDialog() checks that before it calls.
    static bool shows(const Node* node, const std::string& text) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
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

TEST_F(EndingTest, FlamingEndingPlaysTheFollowersLayoutAndMusicThenReturns) {
    // The follower picks both the layout and the music, and the screen it was entered from is
    // where the ending must lead back to.
    struct Case {
        int follower;
        const char* root;
        int bgm;
        int from;
    };
    for (const Case c : {Case{3, "FireEnding03", 6, ScreenId::Reply},
                         Case{6, "FireEnding06", 7, ScreenId::Mail}}) {
        SCOPED_TRACE(c.root);
        auto* layer = enter<FireEndingScene>(ScreenId::FireEnding, c.from, c.follower);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->screenRoot, nullptr);
        EXPECT_EQ(layer->screenRoot->getName(), c.root);
        // Some frame events may already have sounded during enter(), so the effects taken here are
        // kept and joined with the later ones below.
        auto played = takeSounds();
        EXPECT_EQ(played.music, std::vector<int>{c.bgm});
        EXPECT_GT(layer->shareCount, 0) << "the counters race from 0.1 s on";

        // "show" lasts 8 s from the screen's build; its seven frame events each chime.
        advance(6.6);
        // About 7.8 s have passed, 1.2 in enter() and 6.6 here, so the 8 s timeline is still
        // running and the screen must not have changed.
        EXPECT_EQ(screen(), ScreenId::FireEnding);
        std::vector<int> chimes = played.effects;
        for (int id : takeEffects())
            chimes.push_back(id);
        // The round brackets matter: this is seven copies of effect 28, while braces would make a
        // list of the two numbers 7 and 28.
        EXPECT_EQ(chimes, std::vector<int>(7, 28));
        advance(0.3);
        // Another 0.3 s brings the time to about 8.1 s, just past the end of "show", so the way
        // back has begun and its fade can be measured.
        EXPECT_EQ(screen(), c.from);
        EXPECT_FLOAT_EQ(leavingFade(), 1.5f);
        // The layer can still be read because the 1.5 s fade keeps the outgoing scene alive, and
        // only 0.2 s of it pass before the second look. After the next advance the fade is over
        // and the layer must no longer be touched.
        const int counted = layer->shareCount;
        advance(0.2);
        EXPECT_EQ(layer->shareCount, counted) << "the counter timer stopped with the end";
        advance(1.5);
        EXPECT_EQ(GameManager::getInstance()->endingReturnScreen, c.from);
        EXPECT_TRUE(errors().empty());
    }
}

TEST_F(EndingTest, FlamingEndingCardShowsTheFollowersNewestOwnPostAndCaptionsItsCounters) {
    // Oldest first: follower 3's first post, an ordinary post of its own, then a mob's
    // and another follower's, which the card must pass over.
    const std::vector<std::string> feed = {
        record::build("06/01", 3, record::kClassFirstTmeet, 0, 0, 1, 1780282800),
        record::build("06/01", 3, record::kClassTmeet, 0, 1, 1, 1780282900),
        record::build("06/01", 11, record::kClassMobTmeet, 0, 0, 1, 1780283000),
        record::build("06/01", 2, record::kClassTmeet, 0, 0, 1, 1780283100),
    };
    // Each entry is stored under its own index from 0 up, and kTimeLineIndex holds the number of
    // entries, 4 here. Both must be written before the ending is entered, because the card is
    // filled from them on the way in.
    for (std::size_t i = 0; i < feed.size(); ++i)
        store->setStringForKey(saveKey::timeLine(static_cast<int>(i)), feed[i]);
    store->setIntegerForKey(saveKey::kTimeLineIndex, static_cast<int>(feed.size()));
    auto* layer = enter<FireEndingScene>(ScreenId::FireEnding, ScreenId::Reply, 3);
    ASSERT_NE(layer, nullptr);
    engine::Node* card = layer->screenRoot->getChildByName("spriteCard");
    ASSERT_NE(card, nullptr);
    // A missing label comes back as "(no labelText)" and the like, so the failure message names it
    // instead of the test crashing. The parent itself must exist.
    auto text = [&](engine::Node* parent, const char* name) {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByName(name));
        return label != nullptr ? label->getString() : std::string("(no ") + name + ")";
    };
    EXPECT_EQ(text(card, "labelText"), "燃えた投稿3");
    EXPECT_EQ(text(card, "labelName"), "フォロワー3");
    EXPECT_EQ(text(card, "labelHandle"), "follower_3");
    EXPECT_EQ(text(card, "labelRtCaption"), "拡散");
    EXPECT_EQ(text(card, "labelFavCaption"), "いいね");
    EXPECT_EQ(text(layer->screenRoot->getChildByName("spriteBatch"), "labelBatchCaption"), "通知");
    EXPECT_TRUE(errors().empty());
}

TEST_F(EndingTest, EachCountUpRaisesEveryCounterByOneToTen) {
    auto* layer = enter<FireEndingScene>(ScreenId::FireEnding, ScreenId::Home, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->thirdLabel, nullptr);
    // From here on only the direct calls move the counters. They start from whatever the entry
    // already counted, which is why the loop compares differences and not totals.
    layer->unschedule("countUp");
    // Fifty calls with three counters give 150 steps to hold against the range 1 to 10. A counter
    // that stood still even once would fail the lower bound.
    for (int step = 0; step < 50; ++step) {
        const int before[] = {layer->shareCount, layer->favCount, layer->thirdCount};
        layer->countUp(0.05f);
        const int after[] = {layer->shareCount, layer->favCount, layer->thirdCount};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(after[i] - before[i], 1);
            EXPECT_LE(after[i] - before[i], 10);
        }
    }
    // The labels must show the last count as plain digits, without separators or padding.
    EXPECT_EQ(layer->shareLabel->getString(), std::to_string(layer->shareCount));
    EXPECT_EQ(layer->favLabel->getString(), std::to_string(layer->favCount));
    EXPECT_EQ(layer->thirdLabel->getString(), std::to_string(layer->thirdCount));
}

TEST_F(EndingTest, FlamingEndingWithoutAFollowerOrReturnScreenSaysSoAndGoesToTheTimeline) {
    // Both inputs are unusable at once: follower 0 does not exist and the splash screen is no
    // place to return to. enter() is not used, since it expects the ending to stay and reports a
    // failure when its layer is not running.
    GameManager::getInstance()->currentScreenId = ScreenId::Splash;
    GameManager::getInstance()->currentFollowerId = 0;
    screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::FireEnding));
    advance(1.5);
    EXPECT_EQ(screen(), ScreenId::TimeLine);
    // The lines are kept in one list so that both searches and the printed failure message look at
    // the same log.
    const std::vector<std::string> logged = errors();
    auto has = [&](const std::string& text) {
        for (const std::string& line : logged) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has("current follower id 0")) << ::testing::PrintToString(logged);
    EXPECT_TRUE(has("ending return screen 0")) << ::testing::PrintToString(logged);
}

TEST_F(EndingTest, FirstCreditsReleaseFollowerSevenAndShowTheClosingMessage) {
    // The clock is set before the entry because the released post is stamped with its time. The
    // tolerance of 60 s further down leaves room for the roughly 53 s of play, at whatever moment
    // the stamp is taken.
    clock->setUnixSeconds(1780000000);
    auto* layer = enter<EndRollScene>(ScreenId::EndRoll, ScreenId::Mail);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(takeSounds().music, std::vector<int>{9});
    advance(52.0);
    // The roll has ended by now, but the first credits stay on their screen with the message open
    // instead of going back at once as the second credits do.
    EXPECT_EQ(screen(), ScreenId::EndRoll);
    EXPECT_TRUE(showsDialog(layer, "ありがとうございました"));
    EXPECT_EQ(takeEffects(), std::vector<int>{28});

    // The index key holds the number of lines, so 1 means exactly one reply line was added, stored
    // at index 0.
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(7), 0), 1);
    const std::string reply = store->getStringForKey(saveKey::replyLine(7, 0), "");
    // A fatal check, since substr() throws when its start lies past the end and the lines below
    // cut the record at 5 and 15.
    ASSERT_GT(reply.size(), 15u);
    // The five characters skipped are the date, as long as "06/01". The ten digits after it begin
    // with the follower id 07.
    EXPECT_EQ(reply.substr(5, 10), "0702000001");
    EXPECT_EQ(record::getCharaId(reply), 7);
    EXPECT_EQ(record::getClassId(reply), record::kClassBranchTmeet);
    EXPECT_EQ(record::getViewFlag(reply), 1);
    EXPECT_NEAR(record::getTmeetPostSec(reply), 1780000000, 60);
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 1);
    // The same post is also put on the timeline. The digits after the date differ, 0702000001 in
    // the conversation and 0707000001 here, while everything from character 15 on must be equal.
    const std::string entry = store->getStringForKey(saveKey::timeLine(0), "");
    EXPECT_EQ(entry.substr(5, 10), "0707000001");
    EXPECT_EQ(entry.substr(15), reply.substr(15));
    // The release flag is what the next test sets beforehand to stop the writing, and kShowEndRoll
    // is what makes later credits count as the second ones.
    EXPECT_TRUE(store->getBoolForKey(saveKey::followerRelease(7), false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::kTimelineBadge, false));
    EXPECT_TRUE(store->getBoolForKey(saveKey::kShowEndRoll, false));
    EXPECT_TRUE(errors().empty());
}

TEST_F(EndingTest, CreditsWithFollowerSevenAlreadyReleasedWriteNothing) {
    // Set before the entry, so the credits find the follower released. The closing message still
    // appears, but no post is written and the kShowEndRoll mark stays unset too.
    store->setBoolForKey(saveKey::followerRelease(7), true);
    auto* layer = enter<EndRollScene>(ScreenId::EndRoll, ScreenId::Mail);
    ASSERT_NE(layer, nullptr);
    advance(52.0);
    EXPECT_TRUE(showsDialog(layer, "ありがとうございました"));
    EXPECT_EQ(store->getIntegerForKey(saveKey::replyLineIndex(7), 0), 0);
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 0);
    EXPECT_FALSE(store->getBoolForKey(saveKey::kShowEndRoll, false));
}

TEST_F(EndingTest, SecondCreditsReturnWithoutAMessage) {
    store->setBoolForKey(saveKey::kShowEndRoll, true);
    store->setBoolForKey(saveKey::followerRelease(7), true);
    auto* layer = enter<EndRollScene>(ScreenId::EndRoll, ScreenId::Home);
    ASSERT_NE(layer, nullptr);
    // With the entry this makes about 52.2 s. The roll must have ended within the last half
    // second, because the 0.5 s fade is still the running scene when it is measured.
    advance(51.0);
    EXPECT_EQ(screen(), ScreenId::Home);
    EXPECT_FLOAT_EQ(leavingFade(), 0.5f);
    EXPECT_FALSE(showsDialog(layer, "ありがとうございました"));
    EXPECT_EQ(store->getIntegerForKey(saveKey::kTimeLineIndex, 0), 0);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(EndingTest, TrueEndingTakesFourTapsAndLeavesByItsTwoExits) {
    // On the first viewing the ending leads to the timeline whatever screen it came from; once
    // seen, it returns to the screen it was entered from.
    struct Case {
        bool seenBefore;
        int from;
        int target;
    };
    for (const Case c : {Case{false, ScreenId::Home, ScreenId::TimeLine},
                         Case{true, ScreenId::Reply, ScreenId::Reply}}) {
        SCOPED_TRACE(c.seenBefore ? "seen before" : "first time");
        // Written in each round because the ending sets this key itself, as the end of the loop
        // body checks.
        store->setBoolForKey(saveKey::kShowTrueEnd, c.seenBefore);
        // Clears the host calls of the round before, so a trackEvent found below belongs to this
        // entry.
        host->takeCalls();
        auto* layer = enter<TrueEndingScene>(ScreenId::TrueEnding, c.from);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(takeSounds().music, std::vector<int>{8});
        bool tracked = false;
        for (const auto& call : host->takeCalls()) {
            // The result is gathered over all calls, so the entry may make other host calls before
            // or after the tracked one.
            tracked |=
                call.name == "trackEvent" &&
                call.args == std::vector<std::string>{"ユーザ情報", "プレイ状況", "トゥルーエンド"};
        }
        EXPECT_TRUE(tracked);
        advance(0.2);  // the listener comes 0.1 s after the entry

        // Returns the digits of the visible texts among the first four. Comparing with "1" thus
        // proves two things together: page 1 is shown, and pages 0, 2 and 3 are hidden.
        auto visiblePages = [&] {
            std::string shown;
            for (int p = 0; p < 4; ++p) {
                const std::string name = "oda_clear_text_0" + std::to_string(p);
                if (layer->screenRoot->findDescendantByName(name)->isVisible()) {
                    shown += std::to_string(p);
                }
            }
            return shown;
        };
        // The fifth text is kept apart from visiblePages() because it fades in, so it is judged by
        // its opacity.
        const Node* last = layer->screenRoot->findDescendantByName("oda_clear_text_04");
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(visiblePages(), "0");
        // Three taps turn pages 0 to 3. The fourth tap that counts is the one that leaves the
        // screen, further down.
        for (const char* expected : {"1", "2", "3"}) {
            tapAt({320, 568});
            EXPECT_EQ(visiblePages(), expected);
        }
        EXPECT_EQ(layer->trueEndPage, 3);
        // No tap is received while the last text waits and fades in.
        for (double wait : {1.0, 1.0, 1.0}) {
            tapAt({320, 568});
            EXPECT_EQ(screen(), ScreenId::TrueEnding);
            advance(wait);
        }
        EXPECT_EQ(last->getOpacity(), 255);
        advance(0.2);
        tapAt({320, 568});
        EXPECT_EQ(screen(), c.target);
        // The current screen id changes with the tap itself, but the fade becomes the running
        // scene only with the next frame.
        advance(1.0 / 60);
        EXPECT_FLOAT_EQ(leavingFade(), 1.5f);
        EXPECT_TRUE(store->getBoolForKey(saveKey::kShowTrueEnd, false));
        // Outlasts the 1.5 s fade, so the next round starts from a settled scene and any error
        // logged on arrival is seen.
        advance(1.6);
        EXPECT_TRUE(errors().empty());
    }
}

}  // namespace
