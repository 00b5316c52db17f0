// The opening story: when each page comes with and without taps, where taps are not
// taken, the OK button's profile set-up and the restart after it, and the start
// button's switch to the timeline.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "screens/OpeningScene.h"
#include "screens/ScreenRegistry.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Node;

// The opening with the profile set-up replaced by a counter, so that a test decides
// when the set-up ends.
class ProbeOpening : public OpeningScene {
  public:
    // Counts the requests to open the set-up. Nothing here answers them, so the story waits until
    // a test posts "profile_setting_end".
    int profileSetups = 0;

  protected:
    void openProfileSetup() override { ++profileSetups; }
};

// Runs the opening on virtual time. SetUp() enters the screen, advanceTo() moves to a moment
// counted from that entry, and the helpers read the pages and buttons from the layer's node tree.
class OpeningTest : public lumora::test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerScreens();
        GameManager* gm = GameManager::getInstance();
        gm->previousScreenId = ScreenId::Loading;
        gm->currentScreenId = ScreenId::Opening;
        auto scene = sceneWithLayer(std::make_unique<ProbeOpening>());
        // The layer is found while the scene is still held here; afterwards the director owns both
        // and layer is a plain pointer to it.
        for (Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<ProbeOpening*>(child)) {
                layer = found;
            }
        }
        ASSERT_NE(layer, nullptr);
        director->runWithScene(std::move(scene));
        // node() searches below screenRoot without a null check, so every test depends on this.
        ASSERT_NE(layer->screenRoot, nullptr);
    }

    Node* node(const std::string& name) const {
        return layer->screenRoot->findDescendantByName(name);
    }

    // The visible text pages, '1' for shown, page 0 first.
    std::string shownPages() const {
        std::string shown;
        // kLastPage is included, which gives six digits: "110000" means that pages 0 and 1 are
        // shown and 2 to 5 are not.
        for (int page = 0; page <= OpeningScene::kLastPage; ++page) {
            char name[24];
            std::snprintf(name, sizeof name, "spriteText%02d", page);
            shown += node(name)->isVisible() ? '1' : '0';
        }
        return shown;
    }

    // Advances virtual time to `at` seconds after the screen was entered.
    void advanceTo(double at) {
        // Virtual time cannot go back, so steps must be in order of time. Equal times are allowed:
        // two steps at 20.0 check the state just before and just after a tap.
        ASSERT_GE(at, now);
        advance(at - now);
        now = at;
    }

    // A tap on the background, away from the buttons.
    void tapBackground() { tapAt({320, 1100}); }

    // The press needs the button to be visible, which it is from the end of page 2's fade-in;
    // without taps that is about 11.5 s.
    void pressOk() {
        Node* ok = node("btnOk");
        ASSERT_TRUE(ok->isVisible());
        tap(ok);
    }

    // Counts the direct children of the layer, where page 5 is expected to add its effects.
    int particleSystems() const {
        int n = 0;
        for (Node* child : layer->getChildren()) {
            n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }

    // Not owning: the pointer dangles once the scene is gone, so a test that leaves the screen
    // sets it to null.
    ProbeOpening* layer = nullptr;
    double now = 0;
};

TEST_F(OpeningTest, BuildsFromTheLayoutAndObservesItsBroadcasts) {
    EXPECT_EQ(layer->getPageCount(), 0);
    EXPECT_FALSE(layer->isSkipping());
    EXPECT_TRUE(node("bg00")->isVisible());
    EXPECT_FALSE(node("bg01")->isVisible());
    EXPECT_EQ(shownPages(), "000000");
    auto& center = engine::NotificationCenter::getInstance();
    // The observer registered for both broadcasts is the layer itself.
    EXPECT_TRUE(center.hasObserver(layer, "skip_opening"));
    EXPECT_TRUE(center.hasObserver(layer, "profile_setting_end"));
    EXPECT_TRUE(errors().empty());
}

// One step of a story run: at `at` seconds after entry do `op`, then check what is
// given.
enum class Op { None, Tap, PressOk, ProfileEnd };
// The counter moves when a page's fade-in ends, not when the page appears. Page 0 comes at 0.5 s
// with the counter at 0 and has faded in by 1.55 s, where it is 1.
struct Step {
    double at;
    Op op;
    // Empty means unchecked. An optional is needed because 0 is a real expected count.
    std::optional<int> counter;
    std::string shown = "";  // "" leaves the pages unchecked
    std::optional<bool> okShown = std::nullopt;
    std::optional<bool> startShown = std::nullopt;
};
// The times of a run's steps must not decrease, as advanceTo() asserts.
struct StoryRun {
    const char* name;
    std::vector<Step> steps;
};

// The profile set-up ends at 13 s in the runs that reach it: pages 3, 4 and 5 start at
// 13.1, 16.1 and 19.1 s, each fading in for 1 s.
const StoryRun kRuns[] = {
    {"without taps, pages at 0.5, 5.5 and 10.5 s, then the OK button",
     {{0.45, Op::None, 0, "000000"},
      {0.55, Op::None, 0, "100000"},
      {1.55, Op::None, 1, "100000"},
      {5.45, Op::None, 1, "100000"},
      {5.55, Op::None, 1, "110000"},
      {10.45, Op::None, 2, "110000", false},
      {10.55, Op::None, 2, "111000", false},
      {11.55, Op::None, 3, "111000", true},
      {30.0, Op::None, 3, "111000", true}}},
    {"no tap is taken between page 2 and the end of the profile set-up",
     {{12.0, Op::Tap, 3, "111000"},
      {12.5, Op::PressOk, 3, "000000", false},
      {12.9, Op::Tap, 3, "000000"},
      {13.0, Op::ProfileEnd, 3, "000000"},
      {13.15, Op::None, 3, "000100"},
      {14.15, Op::None, 4, "000100"},
      {16.05, Op::None, 4, "000100"},
      {16.15, Op::None, 4, "000110"},
      {19.15, Op::None, 5, "000111", false, false},
      {20.15, Op::None, 6, "000111", false, true},
      {21.0, Op::Tap, 6, "000111", false, true},
      {40.0, Op::None, 6, "000111", false, true}}},
    {"a tap during page 1's fade-in: the timer stays stopped until the next tap",
     {{5.8, Op::Tap, 2, "110000"},
      {6.8, Op::None, 2, "110000"},
      {8.5, Op::None, 2, "110000"},
      {20.0, Op::None, 2, "110000", false},
      {20.0, Op::Tap, 3, "111000"},
      {20.3, Op::None, 3, "111000", true},
      {30.0, Op::None, 3, "111000", true}}},
    {"a tap during page 0's fade-in: the timer goes on 0.1 s after the 2.5 s window",
     {{1.0, Op::Tap, 1, "100000"},
      {3.55, Op::None, 1, "100000"},
      {3.65, Op::None, 1, "110000"},
      {4.65, Op::None, 2, "110000"},
      {8.55, Op::None, 2, "110000"},
      {8.65, Op::None, 2, "111000"},
      {9.65, Op::None, 3, "111000", true}}},
    {"a tap after page 0's fade-in shows page 1; at counter 2 the timer stays stopped",
     {{2.0, Op::Tap, 2, "110000"},
      {4.6, Op::None, 2, "110000"},
      {15.0, Op::None, 2, "110000", false}}},
    {"a tap during page 4's fade-in: page 5 comes 0.1 s after the 2.5 s window",
     {{12.0, Op::PressOk, 3},
      {13.0, Op::ProfileEnd, 3},
      {16.5, Op::Tap, 5, "000110"},
      {17.5, Op::None, 5, "000110"},
      {19.05, Op::None, 5, "000110"},
      {19.15, Op::None, 5, "000111", false, false},
      {20.15, Op::None, 6, "000111", false, true}}},
    {"a tap after page 4's fade-in shows page 5 at once; the restarted timer does nothing",
     {{12.0, Op::PressOk, 3},
      {13.0, Op::ProfileEnd, 3},
      {17.5, Op::Tap, 6, "000111"},
      {17.8, Op::None, 6, "000111", false, true},
      {20.5, Op::None, 6, "000111", false, true},
      {40.0, Op::Tap, 6, "000111", false, true}}},
};

TEST_F(OpeningTest, PagesComeOnTheirTimesWithAndWithoutTaps) {
    // Each run gets a new screen by a further TearDown() and SetUp() within the test. The
    // framework's own SetUp() pairs with the first TearDown() here, and its final TearDown() with
    // the last SetUp(). SetUp() leaves now alone, so it is set back by hand.
    for (const StoryRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        TearDown();
        SetUp();
        now = 0;
        for (const Step& step : run.steps) {
            SCOPED_TRACE("at " + std::to_string(step.at));
            // Time moves first, then the operation runs, then the checks. They therefore see what
            // the operation did at once, with no time passed since.
            advanceTo(step.at);
            switch (step.op) {
                case Op::None:
                    break;
                // A tap during a fade-in completes that page: at 5.8 s the counter goes from 1 to
                // 2 and the pages stay "110000". A tap after the fade-in brings the next page
                // complete: at 2.0 s the counter goes from 1 to 2 and page 1 appears.
                case Op::Tap:
                    tapBackground();
                    break;
                case Op::PressOk:
                    pressOk();
                    break;
                case Op::ProfileEnd:
                    // This stands for the player finishing the profile. Page 3 does not appear
                    // within the call but 0.1 s later.
                    engine::NotificationCenter::getInstance().postNotification(
                        "profile_setting_end");
                    break;
            }
            if (step.counter) {
                EXPECT_EQ(layer->getPageCount(), *step.counter);
            }
            if (!step.shown.empty()) {
                EXPECT_EQ(shownPages(), step.shown);
            }
            if (step.okShown) {
                EXPECT_EQ(node("btnOk")->isVisible(), *step.okShown);
            }
            if (step.startShown) {
                EXPECT_EQ(node("btnStart")->isVisible(), *step.startShown);
            }
        }
        EXPECT_TRUE(errors().empty());
    }
}

TEST_F(OpeningTest, SkippedPageIsShownAtFullOpacityAtOnce) {
    advanceTo(5.8);  // page 1 is fading in
    // Page 1 began at 5.5 s and fades for 1 s, so it must be partly transparent here; otherwise
    // the jump to 255 would prove nothing.
    ASSERT_LT(node("spriteText01")->getOpacity(), 255);
    tapBackground();
    EXPECT_TRUE(layer->isSkipping());
    EXPECT_EQ(node("spriteText01")->getOpacity(), 255);
    // The fade would have ended by itself at 6.5 s. Past that moment the opacity must still be
    // full.
    advanceTo(6.8);
    EXPECT_EQ(node("spriteText01")->getOpacity(), 255);
    // The skip lasts 2.5 s from the tap, 5.8 + 2.5 = 8.3, so this is just after its end.
    advanceTo(8.35);
    EXPECT_FALSE(layer->isSkipping());
    EXPECT_TRUE(logged("progress:2"));
}

TEST_F(OpeningTest, FirstPageSwapsTheBackgrounds) {
    // Page 0 comes at 0.5 s, and the backgrounds change with it.
    advanceTo(0.55);
    EXPECT_FALSE(node("bg00")->isVisible());
    EXPECT_TRUE(node("bg01")->isVisible());
}

TEST_F(OpeningTest, OkButtonPlaysItsSoundAndOpensTheProfileSetUpOnce) {
    advanceTo(11.6);
    // Sounds played until now are dropped, so the list below holds the press alone.
    takeSounds();
    pressOk();
    EXPECT_EQ(takeEffects(), std::vector<int>{20});
    EXPECT_EQ(layer->profileSetups, 1);
    EXPECT_FALSE(node("btnOk")->isVisible());
    EXPECT_EQ(shownPages(), "000000");
}

TEST_F(OpeningTest, PageFiveAddsTheTwoParticleSystems) {
    advanceTo(12.0);
    pressOk();
    advanceTo(13.0);
    engine::NotificationCenter::getInstance().postNotification("profile_setting_end");
    // The set-up ended at 13.0 s, so pages 3, 4 and 5 start at 13.1, 16.1 and 19.1 s. The two
    // moments tested lie on either side of the last.
    advanceTo(19.05);
    EXPECT_EQ(particleSystems(), 0);
    advanceTo(19.15);
    ASSERT_EQ(particleSystems(), 2);
    std::vector<float> heights;
    for (Node* child : layer->getChildren()) {
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) {
            EXPECT_EQ(p->getLocalZOrder(), 999);
            // A finished system takes itself off the layer, so no other code has to remove it.
            EXPECT_TRUE(p->isAutoRemoveOnFinish());
            EXPECT_FLOAT_EQ(p->getPositionX(), 320);
            heights.push_back(p->getPositionY());
        }
    }
    // The order counts as well: the system at the bottom edge is added before the one at 150. The
    // extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(heights, (std::vector<float>{0, 150}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(OpeningTest, StartButtonSavesTheKeyAndFadesToTheTimelineThroughWhite) {
    advanceTo(12.0);
    pressOk();
    advanceTo(13.0);
    engine::NotificationCenter::getInstance().postNotification("profile_setting_end");
    // Page 5 starts at 19.1 s and has faded in at 20.1 s; the start button is shown after that.
    advanceTo(20.5);
    takeSounds();
    // The key must be unset before the tap, or finding it set afterwards would say nothing.
    ASSERT_FALSE(store->getBoolForKey(saveKey::kShowOpening, false));
    tap(node("btnStart"));
    EXPECT_EQ(takeEffects(), std::vector<int>{20});
    EXPECT_TRUE(store->getBoolForKey(saveKey::kShowOpening, false));
    // The switch happens on the next frame; until then the opening is still the running scene.
    advance(1.0 / 60);
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->previousScreenId, ScreenId::Opening);
    EXPECT_EQ(gm->currentScreenId, ScreenId::TimeLine);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    layer = nullptr;  // gone with its scene once the switch ends
    // Longer than the fade of 1.5 s, so the target scene runs by itself.
    advance(1.6);
    // front() on an empty list is undefined, so the scene must have a child before it is read.
    ASSERT_NE(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(dynamic_cast<OpeningScene*>(director->getRunningScene()->getChildren().front()),
              nullptr);
}

}  // namespace
