// Taps through the real touch dispatcher, and what a tap refuses, on a small tree.
#include <gtest/gtest.h>

#include <functional>

#include "app/headless/NodePath.h"
#include "app/headless/TouchProbe.h"
#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/headless/SceneFixture.h"

namespace headless {
namespace {

using engine::ui::TouchEventType;

// Listeners on the button and the cover raise two counters, so a test can check both what a tap
// reports and what the widgets really received.
class TouchProbe : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The table tests call SetUp again on the same object, so the counters have to start from
        // zero here.
        clicks = coverEvents = 0;
        backdrop = add(layer, "backdrop", {0, 0, 640, 1136});
        // The centre of this box is (320, 525), the point the expected messages quote.
        send = button(layer, "send", {270, 500, 100, 50});
        send->addClickEventListener([this](engine::ui::Widget*) { ++clicks; });
        auto caption = std::make_unique<engine::Label>();
        caption->setString("Send");
        // The caption has no size and sits at (50, 25), the middle of the button, so a tap on it
        // lands on the same point as a tap on the button.
        add(send, std::move(caption), "caption", {50, 25, 0, 0});

        clip = add(layer, engine::ui::Layout::create(), "clip", {0, 0, 640, 100});
        // The clip is 100 high and its child far starts at y 150, so that child lies wholly in the
        // part cut off.
        clip->setClippingEnabled(true);
        button(clip, "far", {0, 150, 100, 50});
        // Its centre is at (50, 2025), far above the window height of 1136.
        button(layer, "offscreen", {0, 2000, 100, 50});

        // A full-window panel in front of everything, shown by the cases that need it.
        cover = add(layer, engine::ui::Layout::create(), "cover", {0, 0, 640, 1136}, 10);
        cover->setTouchEnabled(true);
        cover->setVisible(false);
        // Every touch event counts, not just clicks, so one complete tap adds 2: its begin and its
        // end.
        cover->addTouchEventListener(
            [this](engine::ui::Widget*, TouchEventType) { ++coverEvents; });
    }

    engine::ui::Button* button(engine::Node* parent, const std::string& name, engine::Rect box) {
        auto* b = add(parent, engine::ui::Button::create(), name, box);
        b->setTouchEnabled(true);
        return b;
    }
    engine::Node* find(const std::string& path) {
        std::string error;
        engine::Node* node = findNode(scene, path, error);
        EXPECT_NE(node, nullptr) << error;
        return node;
    }

  public:  // for the set-up steps of table cases
    engine::Node* backdrop = nullptr;
    engine::ui::Button* send = nullptr;
    engine::ui::Layout *clip = nullptr, *cover = nullptr;
    int clicks = 0, coverEvents = 0;
};

// What each tap reaches: the node itself, the widget it lies on, or no widget at all.
TEST_F(TouchProbe, TapsReachTheNodeOrTheWidgetItBelongsTo) {
    struct Case {
        const char* what;
        std::function<void(TouchProbe&)> setup;
        const char* path;
        const char* handler;  // "" : no widget takes it
        int clicks;
        int coverEvents;
    };
    // The last two columns are the expected clicks and cover events. With the cover not
    // swallowing, the button still gets its click and the cover counts 2. A null setup leaves the
    // tree as built.
    const Case cases[] = {
        {"a button", nullptr, "send", "send", 1, 0},
        {"a label on a button", nullptr, "send/caption", "send", 1, 0},
        {"a node on no widget", nullptr, "backdrop", "", 0, 0},
        {"a cover that lets touches through",
         [](TouchProbe& t) {
             t.cover->setVisible(true);
             t.cover->setSwallowTouches(false);
         },
         "send", "send", 1, 2},
        {"a disabled button", [](TouchProbe& t) { t.send->setEnabled(false); }, "send", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the scene by hand, since GoogleTest calls SetUp once per test and not
        // once per row. Its own TearDown still follows the loop, so TearDown must stand being run
        // twice in a row.
        SetUp();
        if (c.setup)
            c.setup(*this);
        const TapResult result = tapNode(*director, *find(c.path));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.handlerPath, c.handler);
        // An empty handler name in the table must go with a null handler, and any other name with
        // a real one.
        EXPECT_EQ(result.handler != nullptr, *c.handler != '\0');
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(coverEvents, c.coverEvents);
        TearDown();
    }
}

// A tap that cannot reach its node fails before anything is touched.
TEST_F(TouchProbe, RefusesWhatAFingerCouldNotReach) {
    struct Case {
        const char* what;
        std::function<void(TouchProbe&)> setup;
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"covered", [](TouchProbe& t) { t.cover->setVisible(true); }, "send",
         "\"send\" is covered at (320.0, 525.0) by \"cover\" (Layout)"},
        {"hidden", [](TouchProbe& t) { t.send->setVisible(false); }, "send/caption",
         "\"send/caption\" is hidden: \"send\" is not visible"},
        {"clipped", nullptr, "far",
         "the centre of \"clip/far\" is cut off by the clipping of \"clip\" (scroll it into view)"},
        {"off the window", nullptr, "offscreen",
         "the centre of \"offscreen\" (50.0, 2025.0) is outside the window"},
        {"in the background", [](TouchProbe& t) { t.director->stopAnimation(); }, "send",
         "the game is in the background (foreground first)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The node is looked up before the case changes the tree, because findNode refuses hidden
        // nodes: once send is hidden, the path send/caption would give null and tapNode would
        // never be tried.
        engine::Node* node = find(c.path);
        ASSERT_NE(node, nullptr);
        if (c.setup)
            c.setup(*this);
        const TapResult result = tapNode(*director, *node);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        // Zero on both counters shows that the refusal came before any touch was delivered.
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(coverEvents, 0);
        TearDown();
    }
}

TEST_F(TouchProbe, ATouchTakenOutsideTheSceneIsCancelledNotClicked) {
    int cancelled = 0;
    auto grabber = engine::TouchListener::create();
    grabber->setSwallowTouches(true);
    grabber->onTouchBegan = [](const engine::Touch&) { return true; };
    grabber->onTouchCancelled = [&](const engine::Touch&) { ++cancelled; };
    // Priority -1 puts this listener ahead of those in the scene. It accepts and swallows the
    // touch, so the button never sees it, and the tap has to end in a cancel instead of a click.
    director->getTouchDispatcher().addListenerWithFixedPriority(grabber, -1);

    const TapResult result = tapNode(*director, *send);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "the touch at (320.0, 525.0) did not reach \"send\": a listener outside the scene "
              "took it first");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(TouchProbe, TouchesWaitForATransitionToEnd) {
    director->replaceScene(std::make_unique<engine::TransitionFade>(0.5f, engine::Scene::create()));
    // One frame of 1/60 s leaves the fade of 0.5 s unfinished, so the transition is still running
    // when the checks are made.
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(touchBlocker(*director),
              "a scene transition is running and touches are not delivered (advance first)");
    EXPECT_FALSE(tapPoint(*director, {320, 525}).ok);
}

TEST_F(TouchProbe, TapAtReportsTheFrontMostWidgetThere) {
    // This point is off the button's centre but inside its box, which spans 270 to 370 across and
    // 500 to 550 up.
    TapResult result = tapPoint(*director, {300, 510});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.handlerPath, "send");
    EXPECT_EQ(clicks, 1);

    // Only the plain backdrop node lies here, as the cover is hidden. The tap still succeeds, with
    // no handler, while x 700 below is beyond the 640 wide window and fails.
    result = tapPoint(*director, {600, 900});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.handler, nullptr);
    EXPECT_FALSE(tapPoint(*director, {700, 10}).ok) << "outside the window";
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace headless
