/*
 * Runs scenes, transitions and overlays through the director by stepping time with advance and
 * looking at what happened in between. The expected counts rest on 60 frames a second, so a
 * callback with interval 0 runs six times in 0.1 seconds. A scene change is only requested by the
 * call and carried out by later frames, which is why the tests advance before they look. Logs and
 * counters are locals that scenes hold by reference, so they must live at least as long as
 * anything that still writes to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"

using namespace engine;

using DirectorTest = SceneFixture;

namespace {

// A scene that records its lifecycle into a shared log.
class LoggingScene : public Scene {
  public:
    // Keeps a reference to the log and writes to it even from the destructor, so the log must
    // outlive the scene. The overrides call the base class first, so an entry means the base's
    // part is already done.
    LoggingScene(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    ~LoggingScene() override { log_.push_back(name_ + ".destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        log_.push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_.push_back(name_ + ".entered");
    }
    void onExit() override {
        Scene::onExit();
        log_.push_back(name_ + ".exit");
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace

TEST_F(DirectorTest, FixedWidthPolicy) {
    struct Case {
        Size frame;
        Size visible;
        float scale;
    };
    // The width always shows 640 design units, so the scale is the frame width / 640 and the
    // visible height the frame height / scale. For 1080 x 2400 that is 1080 / 640 = 1.6875 and
    // 2400 / 1.6875 = 1422.2.
    const Case cases[] = {
        {{640, 1136}, {640, 1136}, 1.0f},
        {{320, 568}, {640, 1136}, 0.5f},
        {{1080, 2400}, {640, 1422.2222f}, 1.6875f},  // a taller phone shows more height
        {{768, 1024}, {640, 853.3333f}, 1.2f},       // a squarer window shows less
    };
    for (const Case& c : cases) {
        director->setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(director->getContentScale(), c.scale);
        EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
        // The window's top-left pixel is the top-left of the visible design area.
        Vec2 topLeft = director->convertToGL({0, 0});
        // Window pixels count downwards and design units upwards, so pixel row 0 maps to the full
        // visible height.
        EXPECT_NEAR(topLeft.y, c.visible.height, 1e-2);
        EXPECT_NEAR(director->convertToGL({c.frame.width, c.frame.height}).x, 640, 1e-3);
    }
}

TEST_F(DirectorTest, TransitionDestroysTheOldSceneAfterItEndsAndStopsItsTimers) {
    std::vector<std::string> log;
    director->runWithScene(std::make_unique<LoggingScene>("old", log));
    Scene* old = director->getRunningScene();
    int oldTicks = 0;
    // An interval of 0 means once a frame.
    old->schedule([&](float) { ++oldTicks; }, 0.0f, "tick");
    advance(0.1f);
    EXPECT_EQ(oldTicks, 6);

    auto next = std::make_unique<LoggingScene>("new", log);
    director->replaceScene(TransitionFade::create(0.5f, std::move(next)));
    advance(0.25f);
    EXPECT_FALSE(director->getTouchDispatcher().isEnabled()) << "no touches during a transition";
    const int ticksDuring = oldTicks;
    EXPECT_GT(ticksDuring, 6) << "the old scene still runs while it is shown";
    // 0.25 + 0.3 seconds is past the 0.5 the fade lasts, so touches must be on again.
    advance(0.3f);
    EXPECT_TRUE(director->getTouchDispatcher().isEnabled());
    // A few more frames let the old scene go before its ticks are noted; from then on the count
    // must stand still.
    advance(0.1f);
    const int ticksAfter = oldTicks;
    advance(0.5f);
    EXPECT_EQ(oldTicks, ticksAfter);
    // The new scene enters before the old one exits, because both are shown during the fade. It
    // has fully entered before the old one is destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"old.enter", "old.entered", "new.enter", "old.exit",
                                             "new.entered", "old.destroyed"}));
    // The transition must have stepped aside: the running scene is the new one itself, not the
    // fade that carried it.
    EXPECT_NE(dynamic_cast<LoggingScene*>(director->getRunningScene()), nullptr);
    director->reset();  // the running scene logs into `log` when it goes
}

TEST_F(DirectorTest, ReplaceWithoutTransitionSwapsOnTheNextFrame) {
    std::vector<std::string> log;
    director->runWithScene(std::make_unique<LoggingScene>("a", log));
    director->replaceScene(std::make_unique<LoggingScene>("b", log));
    // Only a.enter and a.entered are logged so far.
    EXPECT_EQ(log.size(), 2u) << "nothing happens before the frame";
    advance(1.0f / 60.0f);
    // Without a transition the old scene exits before the new one enters, the reverse of the order
    // in a fade. It is still destroyed last.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.entered", "a.exit", "b.enter",
                                             "b.entered", "a.destroyed"}));
    director->reset();  // the running scene logs into `log` when it goes
}

TEST_F(DirectorTest, SlideAndMoveInPlaceTheScenes) {
    runScene();
    auto in = Scene::create();
    Scene* inScene = in.get();
    director->replaceScene(TransitionSlideInL::create(0.3f, std::move(in)));
    advance(0.15f);
    // The scene comes in from one width to the left: halfway through the 0.3 seconds it has gone
    // from -640 to -320. The tolerance of 1 allows for rounding in the frame times.
    EXPECT_NEAR(inScene->getPositionX(), -320, 1.0);
    advance(0.2f);
    EXPECT_EQ(director->getRunningScene(), inScene);
    EXPECT_EQ(inScene->getPositionX(), 0);

    auto moved = Scene::create();
    Scene* movedScene = moved.get();
    director->replaceScene(TransitionMoveInR::create(0.3f, std::move(moved)));
    advance(0.1f);
    EXPECT_GT(movedScene->getPositionX(), 0);
    EXPECT_EQ(inScene->getPositionX(), 0) << "the old scene stays where it is";
}

// Two different ways to stand still: each must hold the scene's timers back, but pausing goes on
// drawing frames.
TEST_F(DirectorTest, StoppedAnimationAndPause) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director->stopAnimation();
    advance(0.5f);
    EXPECT_EQ(ticks, 0);
    director->startAnimation();
    director->pause();
    advance(0.5f);
    EXPECT_EQ(ticks, 0);
    const auto frames = director->getTotalFrames();
    EXPECT_GT(frames, 0u) << "frames are still drawn while paused";
    director->resume();
    advance(0.1f);
    // Six ticks for the last 0.1 seconds only; the time spent stopped and paused is not made up
    // for.
    EXPECT_EQ(ticks, 6);
}

namespace {

// A full-window overlay that counts its ticks and claims every touch on itself.
class CountingOverlay : public Overlay {
  public:
    // As large as the design area, so the touches at (320, 500) fall on it.
    explicit CountingOverlay(int& ticks) : ticks_(ticks) { setContentSize({640, 1136}); }
    void tick(float) override { ++ticks_; }

  private:
    int& ticks_;
};

// Returning true from onTouchBegan claims the touch, which is what makes the later touchEnded
// arrive at the same listener.
std::shared_ptr<TouchListener> claimingListener(int& began) {
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&began](const Touch&) {
        ++began;
        return true;
    };
    return listener;
}

}  // namespace

TEST_F(DirectorTest, OverlayTicksWhileTheGameStandsStillAndTakesEveryTouch) {
    Scene* scene = runScene();
    auto sceneNode = Node::create();
    sceneNode->setContentSize({640, 1136});
    Node* below = scene->addChild(std::move(sceneNode));
    int sceneTouches = 0, fixedTouches = 0, overlayTouches = 0, overlayTicks = 0, sceneTicks = 0;
    TouchDispatcher& touches = director->getTouchDispatcher();
    touches.addListenerWithSceneGraphPriority(claimingListener(sceneTouches), below);
    // A fixed priority of -100 is served ahead of listeners in the scene graph, so the overlay has
    // to shut out even this one.
    touches.addListenerWithFixedPriority(claimingListener(fixedTouches), -100);
    scene->schedule([&](float) { ++sceneTicks; }, 0.0f, "tick");

    auto overlay = std::make_unique<CountingOverlay>(overlayTicks);
    Overlay* shown = overlay.get();
    director->showOverlay(std::move(overlay));
    auto onOverlay = claimingListener(overlayTouches);
    // Hides the overlay while one of its own listeners is still being called. That works because
    // hideOverlay only takes it off, and the release waits for the end of a frame.
    onOverlay->onTouchEnded = [this](const Touch&) { director->hideOverlay(); };
    touches.addListenerWithSceneGraphPriority(onOverlay, shown);

    director->pause();
    director->stopAnimation();
    const auto frames = director->getTotalFrames();
    advance(0.5f);
    // 0.5 seconds at 60 frames a second, although the director is both paused and stopped.
    EXPECT_EQ(overlayTicks, 30);
    EXPECT_EQ(sceneTicks, 0);
    EXPECT_EQ(director->getTotalFrames(), frames + 30) << "the overlay is drawn";

    touches.touchBegan(1, {320, 500});
    touches.touchEnded(1, {320, 500});  // hides the overlay from its own handler
    EXPECT_EQ(overlayTouches, 1);
    EXPECT_EQ(sceneTouches + fixedTouches, 0);
    EXPECT_EQ(director->getOverlay(), nullptr);
    advance(0.1f);  // released at the end of the frame; nothing is drawn while stopped
    EXPECT_EQ(overlayTicks, 30);

    director->startAnimation();
    director->resume();
    touches.touchBegan(2, {320, 500});
    // With the overlay gone both listeners get the touch: the first one claiming it does not keep
    // it from the second.
    EXPECT_EQ(fixedTouches, 1);
    EXPECT_EQ(sceneTouches, 1);
}

// A window resized while a transition runs: both of its scenes follow the new height,
// so the screen that comes in keeps its top bar at the top.
TEST_F(DirectorTest, AResizeDuringATransitionMovesBothOfItsScenes) {
    director->setFrameSize({640, 1136});
    auto topBar = [](Scene& scene) {
        auto bar = std::make_unique<Node>();
        bar->setPosition(0, 1136);
        bar->setHeightFollow(Node::HeightFollow::Top);
        return scene.addChild(std::move(bar));
    };
    auto old = std::make_unique<Scene>();
    Node* oldBar = topBar(*old);
    director->runWithScene(std::move(old));
    auto next = std::make_unique<Scene>();
    Node* newBar = topBar(*next);
    director->replaceScene(TransitionFade::create(1.0f, std::move(next)));
    advance(0.3f);
    // The width stays 640, so the scale stays 1 and the visible height drops from 1136 to 900. A
    // bar that follows the top moves down by the same 236 units, in the incoming and in the
    // outgoing scene.
    director->setFrameSize({640, 900});
    EXPECT_FLOAT_EQ(newBar->getPositionY(), 900);
    EXPECT_FLOAT_EQ(oldBar->getPositionY(), 900);
    // Past the end of the fade, to show that finishing the transition does not move the bar again
    // or put it back.
    advance(1.0f);
    EXPECT_FLOAT_EQ(newBar->getPositionY(), 900) << "after the transition too";
}
