// The fire gauge (its node, the clamp, the bar's steps), the two outcome questions, and
// the outcome dialogs with every branch of their buttons, pressed as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Transition.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "platform/Config.h"
#include "platform/RecordingHost.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Ids = std::vector<int>;

// Sixty repeats make the text taller than the scroll view. Follower 4 has this ending, and the
// scrolling test checks that it really overflows.
std::string longEnding() {
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += "長い長い終わりの言葉です。";
    }
    return text;
}

// Builds the raw book that stage() converts with typed(). Starting gauges are 21 to 27, one for
// each follower, so a restart that read the wrong follower's entry would show.
ValueMap book() {
    ValueMap b;
    ValueVector names, gauges, endings, specials;
    for (int f = 1; f <= 7; ++f) {
        names.emplace_back("F" + std::to_string(f));
        gauges.emplace_back(20 + f);
        // The placeholder stands at the start and at the end, so replacing only the first one
        // would be noticed.
        endings.emplace_back(f == 4 ? longEnding() : "[NAME]さん、またね。[NAME]");
        ValueMap own, asMob;
        own["tmeet"] = "own";
        asMob["tmeet"] = "mob";
        // Of the two special posts in each group, only the second has a mob id. The hiding test
        // tells them apart by index 0 and 1.
        asMob["mob_id"] = 13;
        specials.emplace_back(ValueVector{ValueVector{Value(own), Value(asMob)}});
    }
    b["name"] = names;
    b["gauge"] = gauges;
    b["normal_end"] = endings;
    b["special_tmeet"] = specials;
    ValueMap dialog;
    // Keys run from game_over00 to game_over04. There is no game_over05, which the game-over test
    // uses for the missing text.
    for (int k = 0; k <= 4; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "game_over%02d", k);
        dialog[key] = "終わり" + std::to_string(k);
    }
    // For follower 3 this becomes "F3は100%炎上%d": the doubled percent sign shrinks to one, and the
    // %d stays as plain text because there is no number to fill it.
    dialog["game_over02"] = "%sは100%%炎上%d";  // only the one %s is filled
    b["dialog"] = dialog;
    ValueMap app;
    // The ampersand is there to be escaped: in the store address it must appear as %26 and not
    // start a new query parameter.
    app["PACKAGE_NAME"] = "org.example.lumora&x";
    b["app"] = app;
    return b;
}

// Fixture that puts one Common layer on screen with the small book above, opens dialogs on it and
// presses their buttons by real touches. Tests then compare the stored keys, the sounds, the
// dialog left on top and the screen switched to.
class GaugeAndOutcomesTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Takes a copy of the current settings and changes only the store host, so the address
        // expected of the review button does not depend on the platform's default.
        platform::Config config = platform::Config::get();
        config.storeWebHost = "store.example.org";
        platform::Config::set(config);
        store->setBoolForKey(saveKey::kTutorialEnd, true);
    }
    // Makes any error left in the log a failure. A test that provokes an error on purpose has to
    // call takeLog() after checking it. The log is read before the base class tears down.
    void TearDown() override {
        // rfind() with position 0 can match only at the very start, so this picks out lines that
        // begin with "E ", the error level.
        for (const std::string& line : takeLog()) {
            // The screens switched to are not registered in this program.
            if (line.rfind("E ", 0) == 0 && line.find("has no builder") == std::string::npos) {
                ADD_FAILURE() << line;
            }
        }
        GameFixture::TearDown();
    }

    // A running screen layer (the conversation screen by default) of follower with the
    // fixture book.
    Common* stage(int follower, int screen = ScreenId::Reply) {
        // May be called several times in one test. The reset lets go of the scene before, so layer
        // pointers and nodes from an earlier stage must not be used afterwards.
        director->reset();
        GameManager* gm = GameManager::getInstance();
        gm->currentScreenId = screen;
        gm->currentFollowerId = follower;
        auto scene = engine::Scene::create();
        // The scene owns the layer and the director then takes the scene; the member is only a
        // borrowed pointer. The book is set before the scene runs, so it is there from the layer's
        // first moment.
        layer = scene->addChild(std::make_unique<Common>());
        layer->book = lumora::test::typed(book());
        director->runWithScene(std::move(scene));
        // Lets the scene start, then throws away what that played and logged, so checks see only
        // the test's own actions. Errors logged while staging are therefore not reported by
        // TearDown().
        advance(0.05);
        takeSounds();
        takeLog();
        return layer;
    }

    // Returns the last child with the dialog tag, which is the one on top, or null when there is
    // none. Children are walked in order and later ones win.
    Node* dialog() const {
        Node* top = nullptr;
        for (Node* child : layer->getChildren()) {
            top = child->getTag() == nodeTag::kDialog ? child : top;
        }
        return top;
    }
    std::string dialogName() const { return dialog() != nullptr ? dialog()->getName() : ""; }
    // Needs an open dialog; each call looks it up afresh, so it follows whichever dialog is on top
    // now.
    Node* panel() const { return dialog()->getChildByName("bg")->getChildByName("spriteDialog"); }
    // Presses name on the dialog on top once its entrance has played.
    void press(const std::string& name) {
        // The entrance has to finish first, since a moving button would not be under the touch.
        // The ASSERT lines leave only this helper, so a test goes on after a failed press.
        advance(0.6);
        ASSERT_NE(dialog(), nullptr) << "no dialog to press " << name << " on";
        Node* button = dialog()->findDescendantByName(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Size size = button->getContentSize();
        // The middle of the button in its own coordinates, turned into a screen position. The
        // press thus passes through the touch dispatcher and fails if something else takes the
        // touch.
        const Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        director->getTouchDispatcher().touchBegan(0, at);
        director->getTouchDispatcher().touchEnded(0, at);
    }

    // The length of the fade the screen is switching with; -1 when it is not switching.
    float switchedFade() {
        // One frame is needed before the fade becomes the running scene, so checks that must see
        // the moment of the press come before this call.
        advance(1.0 / 60);
        auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
        return fade != nullptr ? fade->getDuration() : -1;
    }

    // A key that was never written reads as 0 here and as false in key(), the same as one stored
    // with that value.
    float gauge(int f) const { return store->getFloatForKey(saveKey::followerFireGauge(f), 0); }
    bool key(const std::string& k) const { return store->getBoolForKey(k, false); }

    Common* layer = nullptr;
};

TEST_F(GaugeAndOutcomesTest, GaugeIsAStripUnderTheHeaderWithItsNumberAndMarkAboveTheList) {
    store->setFloatForKey(saveKey::followerFireGauge(3), 37);
    stage(3);
    engine::ui::ListView* list = layer->createScreenListView(0);
    // Both are read before createFireGauge(), which is what moves and shortens the list.
    const float listTopBefore = list->getPositionY();
    const float listHeightBefore = list->getContentSize().height;
    layer->createFireGauge();
    Node* gaugeNode = layer->getChildByTag(nodeTag::kFireGauge);
    ASSERT_NE(gaugeNode, nullptr);
    EXPECT_EQ(gaugeNode->getLocalZOrder(), 10);
    // The anchor is the top left corner, so the y below puts the strip's upper edge exactly on the
    // lower edge of the header.
    EXPECT_EQ(gaugeNode->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(gaugeNode->getPosition(), Vec2(0, 1136 - screenBars::kHeaderHeight));
    // The list starts below the strip: the gauge covers no row.
    const float strip = gaugeNode->getContentSize().height;
    EXPECT_GT(strip, 0);
    // The top goes down by the height of the strip and the list gets shorter by the same amount,
    // so its lower edge stays where it was.
    EXPECT_FLOAT_EQ(list->getPositionY(), listTopBefore - strip);
    EXPECT_FLOAT_EQ(list->getContentSize().height, listHeightBefore - strip);
    EXPECT_FLOAT_EQ(layer->listTop(), list->getPositionY());

    engine::ProgressTimer* bar = layer->fireGaugeBar;
    ASSERT_NE(bar, nullptr);
    Node* bg = gaugeNode->getChildByName("gaugeBg");
    EXPECT_EQ(bar->getParent(), bg);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 37);
    // The fill grows from the left edge, and the change rate has no y part, so only the width
    // follows the percentage.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar->getPosition(),
              Vec2(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
    // The 60 mark is drawn over the fill, at 60 % of the track.
    Node* mark = bg->getChildByName("mark60");
    ASSERT_NE(mark, nullptr);
    EXPECT_GT(mark->getLocalZOrder(), bar->getLocalZOrder());
    EXPECT_FLOAT_EQ(mark->getPositionX(), bg->getContentSize().width * 0.6f);
    auto* value = dynamic_cast<engine::Label*>(gaugeNode->getChildByName("labelValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), "37");
}

TEST_F(GaugeAndOutcomesTest, TheVideoOfferHangsOverNoRow) {
    stage(2);
    engine::ui::ListView* list = layer->createScreenListView(0);
    layer->createHeader();
    layer->createFireGauge();
    // Taken with the gauge already in place, since this is the position the list has to come back
    // to when the offer goes away.
    const float top = list->getPositionY();
    const float height = list->getContentSize().height;
    // The offer drops to 78 points below the header: the list starts 6 below that.
    layer->makeRoomForVideoOffer(true);
    // The list top ends 84 points below the header, 78 for the offer and 6 for the gap. That is
    // counted from the header and not added to the height of the gauge strip.
    EXPECT_FLOAT_EQ(list->getPositionY(), 1136 - screenBars::kHeaderHeight - 78 - 6);
    EXPECT_FLOAT_EQ(list->getContentSize().height, height - (top - list->getPositionY()));
    layer->makeRoomForVideoOffer(true);
    EXPECT_FLOAT_EQ(list->getPositionY(), 1136 - screenBars::kHeaderHeight - 78 - 6)
        << "offered twice, made room once";
    // Withdrawing the offer must restore the exact position and height, even after two calls that
    // asked for room.
    layer->makeRoomForVideoOffer(false);
    EXPECT_FLOAT_EQ(list->getPositionY(), top);
    EXPECT_FLOAT_EQ(list->getContentSize().height, height);
}

TEST_F(GaugeAndOutcomesTest, UpdateMovesTheStoredGaugeWithinZeroToHundred) {
    stage(2);
    layer->createFireGauge();
    // Flag 2 adds 5, 1 adds 2 and 0 takes 5 away, held within 0 and 100: 98 goes to 100, 97 to 99,
    // 3 to 0. A fraction is dropped, so 40.7 with flag 1 gives 42. An unknown flag such as 7 or -1
    // moves nothing, yet 40.7 still becomes 40.
    const struct {
        float stored;
        int fireFlag;
        float expected;
    } cases[] = {
        {98, 2, 100}, {99, 1, 100},   {97, 1, 99},    {50, 2, 55},  {50, 0, 45},   {3, 0, 0},
        {0, 0, 0},    {40.7f, 1, 42}, {40.7f, 7, 40}, {40, -1, 40}, {100, 2, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " with " + std::to_string(c.fireFlag));
        // The layer is staged once for all cases and only the store changes, so the update has to
        // start from the stored gauge and not from what the bar shows.
        store->setFloatForKey(saveKey::followerFireGauge(2), c.stored);
        // Removes the timer of the case before, so the last check proves that this very call
        // started it, even for 0 to 0 or 100 to 100.
        layer->unschedule("updateFireGagueAnimation");
        layer->updateFireGauge(c.fireFlag);
        EXPECT_FLOAT_EQ(gauge(2), c.expected);
        EXPECT_TRUE(layer->isScheduled("updateFireGagueAnimation")) << "the bar always animates";
    }
}

TEST_F(GaugeAndOutcomesTest, BarMovesOnePointEveryStepAfterTheFirstTenth) {
    const struct {
        float from;
        int fireFlag;
        std::vector<float> shown;  // at 0.083 s, then every 0.05 s
    } cases[] = {
        {40, 2, {40, 41, 42, 43, 44, 45, 45}},
        {45, 0, {45, 44, 43, 42, 41, 40, 40}},
        // half a point off: it lands on the target instead of swinging around it
        {40.5f, 1, {40.5f, 41.5f, 42, 42, 42}},
    };
    // In the last case the store gets 42, from 40.5 plus 2 with the fraction cut, while the bar
    // starts at 40.5. It shows 41.5 after one step and then takes the remaining half point in a
    // shorter one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " with " + std::to_string(c.fireFlag));
        // Stored before the gauge is created, because the bar takes its starting percentage from
        // the store.
        store->setFloatForKey(saveKey::followerFireGauge(2), c.from);
        stage(2);
        layer->createFireGauge();
        layer->updateFireGauge(c.fireFlag);
        // Puts the samples between the steps: the first at 0.083 s, before the bar moves at 0.1 s,
        // and the next at about 0.133 s, after one step. Sampling right on a step would depend on
        // rounding.
        advance(0.075);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_FLOAT_EQ(layer->fireGaugeBar->getPercentage(), c.shown[i]) << "sample " << i;
            advance(0.05);
        }
        // The repeated last values leave time for a step after the target is reached, which is
        // when the timer must be gone.
        EXPECT_FALSE(layer->isScheduled("updateFireGagueAnimation")) << "stops on the target";
    }
}

TEST_F(GaugeAndOutcomesTest, OnlyAFlamedFollowersOwnPostsAreHidden) {
    store->setBoolForKey(saveKey::followerFireNow(2), true);
    stage(2);
    // Classes 0, 5, 7 and 8 are hidden for a flamed follower. Class 4 depends on the book: index 0
    // is the follower's own post, index 1 carries a mob id and stays. Follower 3 is not flamed, so
    // even its class 0 post is shown.
    const struct {
        int chara, cls, branch, index;
        bool hidden;
    } cases[] = {
        {2, 0, 1, 3, true},   {2, 5, 0, 0, true},   {2, 7, 0, 0, true},  {2, 8, 0, 0, true},
        {2, 4, 0, 0, true},   // special tmeet of its own
        {2, 4, 0, 1, false},  // special tmeet shown as a mob's
        {2, 1, 0, 0, false},  {2, 2, 0, 0, false},  {2, 3, 0, 0, false}, {2, 6, 0, 0, false},
        {2, 9, 0, 0, false},  {2, 10, 0, 0, false}, {3, 0, 0, 0, false},  // not flamed
        {12, 1, 0, 0, false},                                             // a mob
    };
    for (const auto& c : cases) {
        const std::string entry =
            record::build("01/01", c.chara, c.cls, c.branch, c.index, 1, 1767225600LL);
        EXPECT_EQ(layer->isLumora(entry), c.hidden) << entry;
    }
    // The same layer answers differently once the key is set, so the block is read from the store
    // at each call and not remembered.
    EXPECT_FALSE(layer->isBlocked(2));
    store->setBoolForKey(saveKey::followerBlock(2), true);
    EXPECT_TRUE(layer->isBlocked(2));
}

TEST_F(GaugeAndOutcomesTest, GameOverDialogTellsTheOutcome) {
    const struct {
        int kind;
        std::string text;
    } cases[] = {
        {0, "終わり0"}, {1, "終わり1"}, {2, "F3は100%炎上%d"}, {3, "終わり3"}, {4, "終わり4"},
    };
    stage(3);
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // The number picks the text with two digits, so kind 2 reads game_over02, the one entry
        // with a place for the follower's name.
        layer->createGameOverDialog(c.kind);
        EXPECT_EQ(takeSounds().effects, Ids{29});
        ASSERT_EQ(dialogName(), "DialogGameOver");
        auto* text = panel()->getChildByName<engine::Label>("text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_FLOAT_EQ(text->getScale(), 23.0f / 50);
        const engine::Size size = panel()->getContentSize();
        EXPECT_EQ(text->getPosition(), Vec2(size.width / 2, size.height / 2 - 5));
        // Taken away at once, without the closing movement, so that the next round finds only its
        // own dialog.
        dialog()->removeFromParentAndCleanup(true);
    }

    // An unknown kind still opens the dialog, with an empty text and an error in the log. That
    // error is expected, so it is taken out before TearDown() would count it.
    layer->createGameOverDialog(5);
    EXPECT_EQ(panel()->getChildByName<engine::Label>("text")->getString(), "");
    EXPECT_TRUE(logged("dialog.game_over05 is missing"));
    takeLog();
}

TEST_F(GaugeAndOutcomesTest, GameOverDialogOffersTheRetryOrCloses) {
    stage(3);
    layer->createGameOverDialog(0);
    takeSounds();
    press("btnRetry");
    EXPECT_EQ(takeSounds().effects, Ids{20});
    // Gives the old dialog time to close, so the count below sees what remains.
    advance(0.2);
    EXPECT_EQ(dialogName(), "DialogRetry");
    // dialog() returns only the topmost one and would hide a game-over dialog still open beneath,
    // hence the count.
    int dialogs = 0;
    for (Node* child : layer->getChildren()) {
        dialogs += child->getTag() == nodeTag::kDialog ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1) << "the game-over dialog closed";

    // Clears the stage for the second button: the close button must leave no dialog at all, not
    // even the retry one.
    dialog()->removeFromParentAndCleanup(true);
    layer->createGameOverDialog(1);
    takeSounds();
    press("btnClose");
    EXPECT_EQ(takeSounds().effects, Ids{22});
    advance(0.2);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(GaugeAndOutcomesTest, NormalEndDialogScrollsTheEndingText) {
    // Must be stored before the dialog is created, which is when [NAME] is replaced.
    store->setStringForKey(saveKey::kUserName, "ミナ");
    for (int f : {3, 4}) {  // a short ending and one longer than the view
        SCOPED_TRACE("follower " + std::to_string(f));
        stage(f);
        layer->createNormalEndDialog(f, false);
        const Played played = takeSounds();
        EXPECT_EQ(played.music, Ids{5});
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        ASSERT_EQ(dialogName(), "DialogEnd");
        const engine::Size size = panel()->getContentSize();
        auto* scroll = panel()->getChildByName<engine::ui::ScrollView>("scroll");
        ASSERT_NE(scroll, nullptr);
        // The view is 50 narrower and 140 lower than the panel. With its top 25 below the panel's
        // edge, that leaves 25 at each side and 115 underneath.
        const engine::Size view(size.width - 50, size.height - 140);
        EXPECT_EQ(scroll->getContentSize(), view);
        EXPECT_EQ(scroll->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(scroll->getPosition(), Vec2(size.width / 2, size.height - 25));
        EXPECT_TRUE(scroll->isBounceEnabled());
        auto* text = scroll->getInnerContainer()->getChildByName<engine::Label>("text");
        ASSERT_NE(text, nullptr);
        if (f == 3) {
            EXPECT_EQ(text->getString(), "ミナさん、またね。ミナ");
        }
        EXPECT_FLOAT_EQ(text->getScale(), 20.0f / 50);
        // The line width is set in the label's own units, before scaling. At a scale of 0.4 it has
        // to be 2.5 times the width of the view for the lines to fill it.
        EXPECT_NEAR(text->getMaxLineWidth() * text->getScale(), view.width, 0.01);
        EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 1));
        const float height = text->getContentSize().height * text->getScale();
        const float inner = scroll->getInnerContainerSize().height;
        // The inner container is never smaller than the view. Without that lower limit a short
        // text placed at its top would hang lower than the top of the view.
        EXPECT_FLOAT_EQ(inner, std::max(view.height, height));
        EXPECT_EQ(text->getPosition(), Vec2(0, inner)) << "the text starts at the top";
        // Guards the test itself: follower 4's text must really overflow and follower 3's must
        // not, or the two rounds would check the same case.
        EXPECT_EQ(f == 4, height > view.height);
    }
}

TEST_F(GaugeAndOutcomesTest, NormalEndDialogWithOrWithoutRetry) {
    stage(3);
    // Without a retry the button is hidden, not removed, and the close button moves to the middle
    // of the panel.
    layer->createNormalEndDialog(3, false);
    EXPECT_FALSE(layer->retryFromEnd);
    EXPECT_FALSE(dialog()->findDescendantByName("btnRetry")->isVisible());
    EXPECT_FLOAT_EQ(dialog()->findDescendantByName("btnClose")->getPositionX(),
                    panel()->getContentSize().width / 2);

    stage(3);
    layer->createNormalEndDialog(3, true);
    // The layer remembers that the retry was offered from an ending, because a No in the retry
    // dialog must then still lead on as closing the ending would.
    EXPECT_TRUE(layer->retryFromEnd);
    EXPECT_TRUE(dialog()->findDescendantByName("btnRetry")->isVisible());
    takeSounds();
    press("btnRetry");
    const Played played = takeSounds();
    EXPECT_EQ(played.effects, Ids{20});
    EXPECT_EQ(played.music, Ids{2}) << "the screen's music again";
    advance(0.2);
    EXPECT_EQ(dialogName(), "DialogRetry");
}

TEST_F(GaugeAndOutcomesTest, ClosingTheNormalEndLeadsOnOnce) {
    enum Lead { kCredits, kClearDialog, kConversation, kClosed };
    // The rows show an order of precedence. A pending roll wins for any follower, then follower 6
    // with credits never watched. After that the first dismissal decides: a clear dialog for
    // follower 3, the conversation again for follower 7. Otherwise the dialog just closes.
    const struct {
        int follower;
        bool pending, creditsWatched, dismissedBefore;
        Lead lead;
    } cases[] = {
        {6, true, false, false, kCredits},       // just cleared the mail
        {6, false, false, false, kCredits},      // credits never watched
        {6, true, true, true, kCredits},         // the pending roll wins
        {6, false, true, true, kClosed},         // seen again later
        {3, false, false, false, kClearDialog},  // the first dismissal
        {3, false, false, true, kClosed},       {3, true, true, false, kCredits},
        {7, false, true, false, kConversation}, {7, false, true, true, kClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("follower " + std::to_string(c.follower) + " pending " +
                     std::to_string(c.pending) + " watched " + std::to_string(c.creditsWatched) +
                     " dismissed " + std::to_string(c.dismissedBefore));
        // Both keys are written in every round, because some of the ways out set the dismissed key
        // and the store is shared by all rounds.
        const std::string dismissed = saveKey::showNormalEndDialog(c.follower);
        store->setBoolForKey(saveKey::kShowEndRoll, c.creditsWatched);
        store->setBoolForKey(dismissed, c.dismissedBefore);
        const int screen = c.follower == 6 ? ScreenId::Mail : ScreenId::Reply;
        stage(c.follower, screen);
        // Set after stage(), since each stage makes a new layer.
        layer->endRollPending = c.pending;
        layer->createNormalEndDialog(c.follower, false);
        takeSounds();
        press("btnClose");
        const Played played = takeSounds();
        EXPECT_EQ(played.effects, Ids{22});
        // Only the number is checked, as the mail and the conversation may have different music.
        EXPECT_EQ(played.music.size(), 1u) << "the screen's music again";
        GameManager* gm = GameManager::getInstance();
        switch (c.lead) {
            case kCredits:
                EXPECT_EQ(gm->currentScreenId, ScreenId::EndRoll);
                EXPECT_EQ(gm->endingReturnScreen, screen);
                // The ids above are compared first because this call moves time on by a frame. The
                // layer is still alive during the fade, so its pending flag can be read, and it
                // must be cleared so that the roll is not started twice.
                EXPECT_FLOAT_EQ(switchedFade(), 1.0f);
                EXPECT_FALSE(layer->endRollPending);
                EXPECT_TRUE(key(dismissed));
                break;
            case kClearDialog:
                advance(0.2);
                EXPECT_EQ(dialogName(), "DialogClear");
                EXPECT_TRUE(key(dismissed));
                break;
            case kConversation:
                // The screen is switched to itself, so the previous and the current id are equal.
                // The dismissed key is still unset at this point, unlike in the two cases above.
                EXPECT_EQ(gm->currentScreenId, ScreenId::Reply);
                EXPECT_EQ(gm->previousScreenId, ScreenId::Reply);
                EXPECT_FLOAT_EQ(switchedFade(), 0.5f);
                EXPECT_FALSE(key(dismissed));
                break;
            case kClosed:
                advance(0.2);
                EXPECT_EQ(dialog(), nullptr);
                EXPECT_EQ(gm->currentScreenId, screen);
                // Closing without a further step leaves the key just as the round had set it.
                EXPECT_EQ(key(dismissed), c.dismissedBefore);
                break;
        }
    }
}

TEST_F(GaugeAndOutcomesTest, RetryDialogYesRestartsTheConversation) {
    for (int f : {3, 6}) {
        SCOPED_TRACE("follower " + std::to_string(f));
        // Puts the follower in the state after a flaming, so that the restart has both a flag to
        // clear and a gauge to reset.
        store->setBoolForKey(saveKey::followerFireNow(f), true);
        store->setFloatForKey(saveKey::followerFireGauge(f), 90);
        stage(f, f == 6 ? ScreenId::Mail : ScreenId::Reply);
        layer->createRetryDialog();
        // Both texts exist in the layout and exactly one is visible: follower 6, whose
        // conversation is the mail, has its own.
        EXPECT_EQ(panel()->getChildByName("labelDialog00")->isVisible(), f != 6);
        EXPECT_EQ(panel()->getChildByName("labelDialog02")->isVisible(), f == 6);
        press("btnYes");
        EXPECT_EQ(takeSounds().effects, Ids{20});
        EXPECT_FALSE(key(saveKey::followerFireNow(f)));
        // The result is 23 for follower 3 and 26 for follower 6, so neither the 90 from before nor
        // another follower's value can pass.
        EXPECT_FLOAT_EQ(gauge(f), 20.0f + f) << "the book's starting gauge";
    }
}

TEST_F(GaugeAndOutcomesTest, RetryDialogNoAfterAnEndingStillLeadsOn) {
    enum Lead { kClosed, kClearDialog, kConversation };
    // Without an ending behind it, No simply closes the dialog. With one, the first dismissal
    // leads on to the clear dialog for follower 3 or to the conversation for follower 7; follower
    // 6 just closes.
    const struct {
        bool fromEnd;
        int follower;
        bool dismissedBefore;
        Lead lead;
    } cases[] = {
        {false, 3, false, kClosed},      {true, 3, false, kClearDialog}, {true, 3, true, kClosed},
        {true, 7, false, kConversation}, {true, 7, true, kClosed},       {true, 6, false, kClosed},
        {false, 7, false, kClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("follower " + std::to_string(c.follower) + " from end " +
                     std::to_string(c.fromEnd) + " dismissed " + std::to_string(c.dismissedBefore));
        const std::string dismissed = saveKey::showNormalEndDialog(c.follower);
        store->setBoolForKey(dismissed, c.dismissedBefore);
        stage(c.follower);
        // Stands in for createNormalEndDialog() with its retry, which sets the same member, so the
        // ending need not be played through.
        layer->retryFromEnd = c.fromEnd;
        layer->createRetryDialog();
        takeSounds();
        press("btnNo");
        EXPECT_EQ(takeSounds().effects, Ids{22});
        switch (c.lead) {
            case kClosed:
                advance(0.2);
                EXPECT_EQ(dialog(), nullptr);
                EXPECT_EQ(key(dismissed), c.dismissedBefore);
                break;
            case kClearDialog:
                advance(0.2);
                EXPECT_EQ(dialogName(), "DialogClear");
                EXPECT_TRUE(key(dismissed));
                break;
            case kConversation: {
                auto* no =
                    dynamic_cast<engine::ui::Widget*>(dialog()->findDescendantByName("btnNo"));
                // No time has passed since the press, so the dialog is still there. The button is
                // disabled at once, so a second tap cannot start another switch during the 0.5 s
                // fade.
                EXPECT_FALSE(no->isEnabled());
                EXPECT_EQ(GameManager::getInstance()->currentScreenId, ScreenId::Reply);
                EXPECT_EQ(GameManager::getInstance()->previousScreenId, ScreenId::Reply);
                EXPECT_FLOAT_EQ(switchedFade(), 0.5f);
                break;
            }
        }
    }
}

TEST_F(GaugeAndOutcomesTest, ClearAndTrueEndDialogs) {
    stage(3);
    layer->createClearDialog();
    ASSERT_EQ(dialogName(), "DialogClear");
    takeSounds();
    press("btnClose");
    EXPECT_EQ(takeSounds().effects, Ids{22});
    advance(0.2);
    EXPECT_EQ(dialog(), nullptr);

    layer->createTrueEndDialog();
    ASSERT_EQ(dialogName(), "DialogTrueEnd");
    // Drops earlier host calls, because the comparison below wants the opened address to be the
    // only one.
    host->takeCalls();
    press("btnReview");
    EXPECT_EQ(takeSounds().effects, Ids{20});
    // The host comes from the settings made in SetUp() and the id from the book, with its
    // ampersand written as %26.
    const std::vector<platform::RecordingHost::Call> opened{
        {"showOpenUrl",
         {"https://store.example.org/store/apps/details?id=org.example.lumora%26x"}}};
    EXPECT_EQ(host->takeCalls(), opened);
    advance(0.2);
    EXPECT_EQ(dialog(), nullptr);

    // Without a package name there is no page to open; the dialog still closes.
    ValueMap withoutApp = book();
    withoutApp.erase("app");
    // The layer takes its book through this member, so it can be exchanged without staging again.
    // The dialog is created afterwards and meets the book without the app entry.
    layer->book = lumora::test::typed(withoutApp);
    layer->createTrueEndDialog();
    press("btnReview");
    EXPECT_EQ(host->takeCalls(), std::vector<platform::RecordingHost::Call>{});
    EXPECT_TRUE(logged("app.PACKAGE_NAME is missing"));
    // The missing name is logged as an error and has to be taken here, or TearDown() would report
    // it.
    takeLog();
    advance(0.2);
    EXPECT_EQ(dialog(), nullptr);

    // Opened a third time to try the close button, which answers with effect 22 where the review
    // button plays 20.
    layer->createTrueEndDialog();
    takeSounds();
    press("btnClose");
    EXPECT_EQ(takeSounds().effects, Ids{22});
}

}  // namespace
