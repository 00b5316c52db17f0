// The base screen layer: what construction sets up, the per-second tick, the raw
// touch hooks and the dialog fade.
#include <gtest/gtest.h>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace {

// Fixture for tests that run a base layer as a live screen. A test shows the layer with runLayer,
// writes the keys it needs to the store, moves time on with advance and reads the outcome back
// from the store, the node tree or the touch dispatcher. runLayer has to come before advance,
// since the per-second tick is observed on a layer in the running scene.
class BaseLayerTest : public lumora::test::GameFixture {
  protected:
    // A running scene holding one base layer, as a screen would be.
    Common* runLayer() {
        auto scene = engine::Scene::create();
        // The raw pointer is taken before the scene is moved into the director; it stays usable
        // while the scene keeps the layer.
        Common* layer = scene->addChild(std::make_unique<Common>());
        director->runWithScene(std::move(scene));
        director->mainLoop(0);  // a scene replacing another is shown from the next frame
        return layer;
    }
    // Follower id waits for an answer to the player's reply, due in seconds.
    void makeWaiting(int id, int seconds) {
        store->setBoolForKey(saveKey::followerRelease(id), true);
        store->setIntegerForKey(saveKey::replyLineIndex(id), 1);
        store->setStringForKey(
            saveKey::replyLine(id, 0),
            record::build("01/01", id, record::kClassPlayerReply, 0, 0, 1, 1767225600LL));
        store->setIntegerForKey(saveKey::replyTime(id), seconds);
    }
    int replyTime(int id) const { return store->getIntegerForKey(saveKey::replyTime(id), 0); }
    // The fallback equals the value a reset writes, so an unset key also reads as 30. Tests
    // therefore store a different number first.
    int postTicks() const { return store->getIntegerForKey(saveKey::kTlTmeetTime, 30); }
};

TEST_F(BaseLayerTest, BackgroundIsBlackOnlyBehindLoadingAndOpening) {
    for (int screen = 0; screen < ScreenId::kCount; ++screen) {
        // The screen id has to be set before the layer is built, because the background colour is
        // checked straight after construction.
        GameManager::getInstance()->currentScreenId = screen;
        Common layer;
        ASSERT_FALSE(layer.getChildren().empty());
        auto* background = dynamic_cast<engine::LayerColor*>(layer.getChildren().front());
        ASSERT_NE(background, nullptr) << "screen " << screen;
        const bool dark = screen == ScreenId::Loading || screen == ScreenId::Opening;
        EXPECT_EQ(background->getColor(), dark ? engine::Color3B::BLACK : engine::Color3B::WHITE)
            << "screen " << screen;
        EXPECT_EQ(background->getContentSize().width, 640);
        ASSERT_NE(layer.book, nullptr);
        EXPECT_FALSE(layer.book->news.empty()) << "the book is loaded";
    }
}

TEST_F(BaseLayerTest, TimelineTimerCountsDownOnlyAfterTheTutorial) {
    runLayer();
    store->setIntegerForKey(saveKey::kTlTmeetTime, 5);
    advance(0.2);  // the first tick comes after 0.1 s
    EXPECT_EQ(postTicks(), 5) << "no countdown during the tutorial";

    store->setBoolForKey(saveKey::kTutorialEnd, true);
    // Ticks fall at about 0.1, 1.1, 2.1 and 3.1 s. With 2 stored after the first, the next gives
    // 1, the one after posts and resets to 30 instead of storing 0, and the last gives 29.
    store->setIntegerForKey(saveKey::kTlTmeetTime, 2);
    advance(1.0);
    EXPECT_EQ(postTicks(), 1);
    advance(1.0);
    EXPECT_EQ(postTicks(), 30) << "a post resets the timer";
    advance(1.0);
    EXPECT_EQ(postTicks(), 29);
}

TEST_F(BaseLayerTest, ReplyWaitsCountDownAndADueAnswerLeavesTheKey) {
    runLayer();
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    makeWaiting(1, 3);
    makeWaiting(2, 1);
    store->setBoolForKey(saveKey::followerRelease(3), true);  // released, no reply line
    store->setIntegerForKey(saveKey::replyTime(3), 9);
    makeWaiting(4, 9);
    store->setBoolForKey(saveKey::followerClearNow(4), true);

    // Long enough for the first tick but not the second, so one step separates the stored and
    // expected values: 3 becomes 2.
    advance(0.2);
    EXPECT_EQ(replyTime(1), 2);
    EXPECT_EQ(replyTime(2), 1) << "a due answer is delivered, the key keeps its value";
    EXPECT_EQ(replyTime(3), 9) << "a follower without reply lines is not waiting";
    EXPECT_EQ(replyTime(4), 9) << "a cleared follower is not waiting";
    advance(1.0);
    EXPECT_EQ(replyTime(1), 1);
}

TEST_F(BaseLayerTest, NoCountdownDuringTheTutorialButTheForegroundFlagIsCleared) {
    runLayer();
    makeWaiting(1, 3);
    store->setBoolForKey(saveKey::kWillEnterForeground, true);
    advance(0.2);
    EXPECT_EQ(replyTime(1), 3);
    // The fallback is true, so this passes only if false was really written; a key that was merely
    // deleted would read as true.
    EXPECT_FALSE(store->getBoolForKey(saveKey::kWillEnterForeground, true));
}

TEST_F(BaseLayerTest, ACountdownTaskForALayerThatIsGoneIsSkipped) {
    Common* layer = runLayer();
    store->setBoolForKey(saveKey::kTutorialEnd, true);
    makeWaiting(1, 5);
    layer->secCountDown(0);  // queues the write-back for the end of the next frame
    layer->removeFromParentAndCleanup(true);
    director->purgeRetired();  // the layer is destroyed before the task runs
    // Shorter than the 0.1 s before the first regular tick, so the queued task is the one thing
    // that could change the value here.
    advance(0.05);
    EXPECT_EQ(replyTime(1), 5) << "the task of a destroyed layer does not write";

    layer = runLayer();
    layer->secCountDown(0);
    advance(0.05);
    EXPECT_EQ(replyTime(1), 4) << "while the layer lives the task writes";
}

TEST_F(BaseLayerTest, RawTouchesReachTheHooksOnceAndStopWithTheLayer) {
    // On the opening screen a touch posts skip_opening, which gives the test something to count.
    GameManager::getInstance()->currentScreenId = ScreenId::Opening;
    Common* layer = runLayer();
    int skips = 0;
    int token = 0;
    engine::NotificationCenter::getInstance().addObserver(&token, "skip_opening",
                                                          [&](const engine::Value&) { ++skips; });
    auto& touches = director->getTouchDispatcher();
    // Taken as a baseline, because the running scene may already have listeners of its own.
    const std::size_t before = touches.listenerCount();

    layer->addTouchEvent(0.1f);
    layer->addTouchEvent(0.1f);
    advance(0.05);
    EXPECT_EQ(touches.listenerCount(), before) << "not before the delay";
    advance(0.1);
    EXPECT_EQ(touches.listenerCount(), before + 1) << "a second call replaces the listener";

    touches.touchBegan(1, {320, 500});
    touches.touchEnded(1, {320, 500});
    EXPECT_EQ(skips, 1);

    layer->removeTouchEvent();
    EXPECT_EQ(touches.listenerCount(), before);
    // Adds the listener again after the explicit removal, so that destroying the layer is what has
    // to take it away this time.
    layer->addTouchEvent(0);
    advance(0.05);
    layer->removeFromParentAndCleanup(true);
    advance(0.05);
    EXPECT_EQ(touches.listenerCount(), before) << "a destroyed layer leaves no listener";
    // The observer captures local variables by reference and the center outlives this test, so it
    // has to be removed before they go out of scope.
    engine::NotificationCenter::getInstance().removeAllObservers(&token);
}

TEST_F(BaseLayerTest, HideDialogFadesThenRemoves) {
    Common* layer = runLayer();
    engine::Node* dialog =
        layer->addChild(engine::Node::create(), nodeZ::kDialog, nodeTag::kDialog);
    layer->hideDialog(dialog);
    advance(0.05);
    // At 0.05 s the dialog is still attached and partly faded; by 0.15 s the fade has ended and
    // the node is gone.
    ASSERT_EQ(layer->getChildByTag(nodeTag::kDialog), dialog);
    EXPECT_LT(dialog->getOpacity(), 255);
    advance(0.1);
    EXPECT_EQ(layer->getChildByTag(nodeTag::kDialog), nullptr);
}

}  // namespace
