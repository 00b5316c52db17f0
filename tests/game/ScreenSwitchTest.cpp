// The screen switch and the first screens of every start.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Transition.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "screens/LoadingScene.h"
#include "screens/ScreenRegistry.h"
#include "screens/SplashScene.h"
#include "tests/support/GameFixture.h"

namespace {

// What a probe screen saw of GameManager when its initialiser ran.
struct Seen {
    // The -1 values remain if no probe was initialised, which tells that case apart from a
    // follower id of 0.
    int current = -1, previous = -1, follower = -1;
    std::string detail;
};
// Screens are built through a registered function that takes no test state, so the probe reports
// through these two variables; SetUp resets both before each test.
Seen seen;
bool probeSucceeds = true;

class ProbeLayer : public Common {
  public:
    bool init() override {
        const GameManager* gm = GameManager::getInstance();
        // The values are copied while init runs. A switch that set the ids after building the
        // screen would leave the old ones here, even if GameManager looked right afterwards.
        seen = {gm->currentScreenId, gm->previousScreenId, gm->currentFollowerId,
                gm->detailTmeetEntry};
        return probeSucceeds;
    }
};

class ScreenSwitchTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Puts the regular screens in place first; a test then replaces the one entry it wants to
        // probe.
        registerScreens();
        seen = {};
        probeSucceeds = true;
    }
    void TearDown() override {
        registerScreens();  // undo the probe
        GameFixture::TearDown();
    }
    GameManager* gm() { return GameManager::getInstance(); }
    int current() { return gm()->currentScreenId; }
    // The loading screen on show, come from the splash as at a launch; nullptr when it
    // fails to build.
    LoadingScene* runLoadingScreen() {
        // The layer is built directly and not through switchTo, so the ids a switch would have set
        // are written by hand, before init can read them.
        gm()->currentScreenId = ScreenId::Loading;
        gm()->previousScreenId = ScreenId::Splash;
        auto scene = engine::Scene::create();
        // The scene owns the layer and passes to the director below, so this plain pointer stays
        // usable while that scene is kept. If init fails, scene and layer are destroyed together
        // and nullptr is returned.
        auto* loading = scene->addChild(std::make_unique<LoadingScene>());
        if (!loading->init()) {
            return nullptr;
        }
        director->runWithScene(std::move(scene));
        return loading;
    }
};

TEST_F(ScreenSwitchTest, TheNewScreenSeesItsOwnIdAndTheHandOverValues) {
    screenSwitch::registerScreen(ScreenId::Home, &createScreenScene<ProbeLayer>);
    // The screen being left. It has to arrive as the new screen's previous id and, because of
    // recordHeaderBack, as the header's back target too.
    gm()->currentScreenId = ScreenId::TimeLine;
    screenSwitch::Switch change =
        screenSwitch::withPrevious(ScreenId::Home, screenSwitch::Transition::moveInRight(0.3f));
    change.followerId = 3;
    change.detailEntry = "entry";
    change.recordHeaderBack = true;
    screenSwitch::switchTo(change);

    EXPECT_EQ(seen.current, ScreenId::Home);
    EXPECT_EQ(seen.previous, ScreenId::TimeLine);
    EXPECT_EQ(seen.follower, 3);
    EXPECT_EQ(seen.detail, "entry");
    EXPECT_EQ(gm()->headerBackTarget, ScreenId::TimeLine);
    EXPECT_EQ(gm()->endingReturnScreen, 0) << "only the named fields are copied";
    EXPECT_NE(dynamic_cast<engine::TransitionMoveInR*>(director->getRunningScene()), nullptr)
        << "the first scene of the process runs at once, wrapped in its transition";
}

TEST_F(ScreenSwitchTest, AnEndingRecordsWhereToReturnWithoutTouchingPrevious) {
    screenSwitch::registerScreen(ScreenId::FireEnding, &createScreenScene<ProbeLayer>);
    gm()->currentScreenId = ScreenId::Mail;
    gm()->previousScreenId = ScreenId::Home;
    // Built with to() and not withPrevious(): Mail, the screen being left, goes into
    // endingReturnScreen, while the previous id keeps the Home set above.
    screenSwitch::Switch change =
        screenSwitch::to(ScreenId::FireEnding, screenSwitch::Transition::fade(1.0f));
    change.recordEndingReturn = true;
    screenSwitch::switchTo(change);
    EXPECT_EQ(gm()->endingReturnScreen, ScreenId::Mail);
    EXPECT_EQ(gm()->previousScreenId, ScreenId::Home);
}

TEST_F(ScreenSwitchTest, AScreenThatFailsToBuildLeavesAnEmptySceneAndTheSwitchHappens) {
    screenSwitch::registerScreen(ScreenId::News, &createScreenScene<ProbeLayer>);
    // The flag is read inside init, so it must be cleared before the switch builds the screen.
    probeSucceeds = false;
    screenSwitch::switchTo(screenSwitch::to(ScreenId::News));
    ASSERT_NE(director->getRunningScene(), nullptr);
    // The layer whose init failed is not left in the scene, yet the scene still runs and the
    // current id still changes.
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(current(), ScreenId::News);
    // The log says TmNewsScene although a ProbeLayer was registered, so the name goes with the
    // screen id and not with the layer's class.
    EXPECT_TRUE(logged("TmNewsScene did not build"));
}

TEST_F(ScreenSwitchTest, EveryTransitionKindWrapsTheScene) {
    using screenSwitch::Transition;
    // Left and right are both checked against the same class, so these two checks settle the kind
    // of transition but not its direction.
    EXPECT_NE(dynamic_cast<engine::TransitionSlideIn*>(
                  screenSwitch::wrap(engine::Scene::create(), Transition::slideInLeft(0.3f)).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<engine::TransitionSlideIn*>(
            screenSwitch::wrap(engine::Scene::create(), Transition::slideInRight(0.3f)).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(
                  screenSwitch::wrap(engine::Scene::create(),
                                     Transition::fade(1.0f, engine::Color3B::WHITE))
                      .get()),
              nullptr);
    auto plain = engine::Scene::create();
    // The address is noted before the move, because none() has to hand back the very same scene
    // without a wrapper.
    engine::Scene* raw = plain.get();
    EXPECT_EQ(screenSwitch::wrap(std::move(plain), Transition::none()).get(), raw);
}

// Splash for 2.5 s, then loading (200 steps of 0.5 %), then the opening on a first
// start or the timeline afterwards, with the ids of every step.
TEST_F(ScreenSwitchTest, SplashAndLoadingLeadOnExactlyOnce) {
    for (bool openingSeen : {false, true}) {
        SCOPED_TRACE(openingSeen ? "later start" : "first start");
        // The stored flag means the opening has been seen: false leads on to the opening, true to
        // the timeline.
        store->setBoolForKey(saveKey::kShowOpening, openingSeen);
        // Both starts run within one test, so the director and GameManager are put back to a fresh
        // state; otherwise the second pass would begin with the screen and ids of the first.
        director->reset();
        *gm() = GameManager();
        screenSwitch::switchTo(screenSwitch::to(ScreenId::Splash));
        EXPECT_EQ(current(), ScreenId::Splash);
        // The two advances bracket the 2.5 s: at 2.4 s the splash must still be up, at 2.6 s it
        // must be gone.
        advance(2.4);
        EXPECT_EQ(current(), ScreenId::Splash);
        advance(0.2);
        EXPECT_EQ(current(), ScreenId::Loading);
        EXPECT_EQ(gm()->previousScreenId, ScreenId::Splash);
        EXPECT_TRUE(logged("splashおわり"));

        advance(1.2);  // the white fade into loading
        auto* loading =
            dynamic_cast<LoadingScene*>(director->getRunningScene()->getChildren().empty()
                                            ? nullptr
                                            : director->getRunningScene()->getChildren().front());
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->loadingBar, nullptr);
        // The bar has already begun to move by the end of the fade, so it stands somewhere between
        // empty and full.
        const float early = loading->loadingBar->getPercentage();
        EXPECT_GT(early, 0);
        EXPECT_LT(early, 100);
        advance(4.0);  // one step per frame at most: about 3.4 s
        EXPECT_EQ(current(), openingSeen ? ScreenId::TimeLine : ScreenId::Opening);
        EXPECT_EQ(gm()->previousScreenId, ScreenId::Loading);
    }
}

TEST_F(ScreenSwitchTest, TheLoadingBarFillsInHalfPercentStepsAndSwitchesOnce) {
    LoadingScene* loading = runLoadingScreen();
    ASSERT_NE(loading, nullptr);
    for (int call = 1; call <= 200; ++call) {
        // The time passed is 0, so the bar moves by calls and not by elapsed time: call 1 gives
        // 0.5, call 200 gives 100.
        loading->updateLoadingBar(0);
        ASSERT_FLOAT_EQ(loading->loadingBar->getPercentage(), call * 0.5f);
    }
    // Reaching 100 does not switch yet; call 201, which finds the bar full, does.
    EXPECT_EQ(current(), ScreenId::Loading);
    loading->updateLoadingBar(0);
    EXPECT_EQ(current(), ScreenId::Opening);
    // The id is set back by hand so that a second switch would show as Opening again.
    gm()->currentScreenId = ScreenId::Loading;
    loading->updateLoadingBar(0);
    EXPECT_EQ(current(), ScreenId::Loading) << "a second full call switches nothing";
}

// Data still on its way (the browser fetches part of it after the first frame): the bar
// holds where the data has got to and the next screen waits until all of it is in.
TEST_F(ScreenSwitchTest, TheLoadingBarWaitsForTheDataStillArriving) {
    LoadingScene* loading = runLoadingScreen();
    ASSERT_NE(loading, nullptr);
    host->setDataArrived(0.3f);
    // The 400 calls are twice what a full bar needs, so it is the 30 % limit that stops the bar,
    // reached after 60 steps.
    for (int call = 0; call < 400; ++call)
        loading->updateLoadingBar(0);
    EXPECT_FLOAT_EQ(loading->loadingBar->getPercentage(), 30);
    EXPECT_EQ(current(), ScreenId::Loading);
    EXPECT_TRUE(logged("waiting for the game data (30 %)"));

    // Just short of complete: the bar may creep on but must not reach 100, or the next call would
    // switch too early.
    host->setDataArrived(0.999f);
    for (int call = 0; call < 400; ++call)
        loading->updateLoadingBar(0);
    EXPECT_LT(loading->loadingBar->getPercentage(), 100);
    EXPECT_EQ(current(), ScreenId::Loading) << "all of the data, not nearly all";

    host->setDataArrived(1);
    // One step takes the bar from where it was held to 100, and the next call switches, the same
    // ending as when the data was there from the start.
    loading->updateLoadingBar(0);
    EXPECT_FLOAT_EQ(loading->loadingBar->getPercentage(), 100);
    loading->updateLoadingBar(0);
    EXPECT_EQ(current(), ScreenId::Opening);
}

}  // namespace
