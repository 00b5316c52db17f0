#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "tests/engine/layout/LayoutTestSupport.h"

namespace engine::test {
namespace {

// A dialog that scales and fades in ("show", frames 0-20), fades out ("hide", 30-40),
// and an arrow that bobs ("bob", 45-55, for looping).
constexpr const char* kDialog = R"({
  "root": {"name": "Dialog", "children": [
    {"name": "panel", "children": [
      {"name": "btn", "actionTag": 12},
      {"name": "arrow"}]}]},
  "timeline": {
    "frameRate": 60, "duration": 60,
    "ranges": [{"name": "show", "start": 0, "end": 20},
               {"name": "hide", "start": 30, "end": 40},
               {"name": "bob", "start": 45, "end": 55}],
    "tracks": [
      {"node": "panel", "property": "scale",
       "keyframes": [{"frame": 0, "value": 0.5}, {"frame": 20, "value": 1}]},
      {"node": "panel", "property": "opacity",
       "keyframes": [{"frame": 0, "value": 0, "easing": "out"}, {"frame": 20, "value": 255},
                     {"frame": 30, "value": 255}, {"frame": 40, "value": 0}]},
      {"actionTag": 12, "property": "position",
       "keyframes": [{"frame": 0, "value": [0, 0], "easing": "in"},
                     {"frame": 20, "value": [100, 50]}]},
      {"node": "btn", "property": "visible",
       "keyframes": [{"frame": 0, "value": false}, {"frame": 10, "value": true}]},
      {"node": "btn", "property": "color",
       "keyframes": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 20, "value": "#ff8040"}]},
      {"node": "arrow", "property": "rotation",
       "keyframes": [{"frame": 45, "value": 0}, {"frame": 50, "value": 90, "easing": "constant"},
                     {"frame": 55, "value": 0}]}
    ],
    "events": [{"frame": 20, "name": "shown"}, {"frame": 0, "name": "start"},
               {"frame": 10, "name": "mid", "node": "btn"}, {"frame": 20, "name": "shown2"},
               {"frame": 35, "name": "hiding"},
               {"frame": 45, "name": "bob0"}, {"frame": 50, "name": "bob5"}]
  }
})";

class LayoutTimelineTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        write("res/Dialog.csb", kDialog);
        Scene* scene = runScene();
        auto tree = LayoutLoader::createNode("res/Dialog.csb");
        ASSERT_TRUE(tree);
        root = scene->addChild(std::move(tree));
        panel = root->getChildByName("panel");
        btn = panel->getChildByName("btn");
        arrow = panel->getChildByName("arrow");
        auto made = LayoutLoader::createTimeline("res/Dialog.csb");
        ASSERT_TRUE(made);
        timeline = made.get();
        root->runAction(std::move(made));
        timeline->setLastFrameCallback([this] { ++lastFrames; });
        timeline->setFrameEventCallback([this](const std::string& name, Node* node) {
            events.push_back(name);
            eventNodes.push_back(node);
        });
        ASSERT_TRUE(log->errors.empty()) << log->errors.front();
    }

    Node* root = nullptr;
    Node* panel = nullptr;
    Node* btn = nullptr;
    Node* arrow = nullptr;
    LayoutTimeline* timeline = nullptr;
    int lastFrames = 0;
    std::vector<std::string> events;
    std::vector<Node*> eventNodes;
};

using Strings = std::vector<std::string>;

TEST_F(LayoutTimelineTest, ShowReachesItsLastKeyframeAfterItsLength) {
    ASSERT_TRUE(timeline->play("show", false));
    // The start frame shows at once.
    EXPECT_FLOAT_EQ(panel->getScale(), 0.5f);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_TRUE(timeline->isPlaying());

    frames(19);
    EXPECT_EQ(timeline->getCurrentFrame(), 19);
    EXPECT_LT(panel->getScale(), 1.0f);
    EXPECT_EQ(lastFrames, 0);

    frames(1);  // 20 frames of 1/60 s: frame 20
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_EQ(btn->getPosition(), Vec2(100, 50));
    EXPECT_EQ(btn->getColor(), (Color3B{0xff, 0x80, 0x40}));
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(timeline->isPlaying());

    // It stays at the end, on its node, until stopped.
    frames(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(LayoutTimelineTest, InterpolatesBetweenKeyframesWithTheirEasing) {
    struct Case {
        int frame;
        float scale;    // linear 0.5 -> 1
        int opacity;    // out: 1 - (1 - t)^2
        Vec2 position;  // in: t^2
        bool visible;   // a step at frame 10
        Color3B color;  // linear black -> ff8040
    };
    const Case table[] = {
        {0, 0.5f, 0, {0, 0}, false, {0, 0, 0}},
        {5, 0.625f, 112, {6.25f, 3.125f}, false, {64, 32, 16}},
        {9, 0.725f, 178, {20.25f, 10.125f}, false, {115, 58, 29}},
        {10, 0.75f, 191, {25, 12.5f}, true, {128, 64, 32}},
        {15, 0.875f, 239, {56.25f, 28.125f}, true, {191, 96, 48}},
    };
    timeline->play("show", false);
    int at = 0;
    for (const Case& c : table) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(panel->getScale(), c.scale, 1e-4);
        EXPECT_NEAR(panel->getOpacity(), c.opacity, 1);
        EXPECT_NEAR(btn->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(btn->getPositionY(), c.position.y, 1e-3);
        EXPECT_EQ(btn->isVisible(), c.visible);
        EXPECT_NEAR(btn->getColor().r, c.color.r, 1);
        EXPECT_NEAR(btn->getColor().g, c.color.g, 1);
        EXPECT_NEAR(btn->getColor().b, c.color.b, 1);
    }
}

TEST_F(LayoutTimelineTest, FrameEventsFireInOrderOncePerPassOfTheirRange) {
    timeline->play("show", false);
    frames(1);
    EXPECT_EQ(events, Strings{"start"});
    EXPECT_EQ(eventNodes.back(), root);
    frames(9);
    EXPECT_EQ(events, (Strings{"start", "mid"}));
    EXPECT_EQ(eventNodes.back(), btn);  // the node the event names
    frames(40);
    // Both frame-20 events in file order; nothing from the other ranges.
    EXPECT_EQ(events, (Strings{"start", "mid", "shown", "shown2"}));

    events.clear();
    timeline->play("show", false);
    frames(20);
    EXPECT_EQ(events, (Strings{"start", "mid", "shown", "shown2"}));
}

TEST_F(LayoutTimelineTest, ALoopCallsBackAtTheEndOfEveryPass) {
    timeline->play("bob", true);
    frames(35);  // three and a half passes of 10 frames
    EXPECT_EQ(lastFrames, 3);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 50);
    EXPECT_EQ(events, (Strings{"bob0", "bob5", "bob0", "bob5", "bob0", "bob5", "bob0", "bob5"}));
    // A constant key holds its value until the next one.
    EXPECT_FLOAT_EQ(arrow->getRotation(), 90);
    frames(4);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 90);
    frames(1);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 0);
    EXPECT_EQ(lastFrames, 4);

    // One long step runs each pass once (and no more than a few dozen).
    lastFrames = 0;
    director->mainLoop(25.0f / 60.0f);
    EXPECT_EQ(lastFrames, 2);
    director->mainLoop(3600.0f);
    EXPECT_LE(lastFrames, 2 + 16);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(LayoutTimelineTest, PlaysAnotherRangeLaterOrFromTheLastFrameCallback) {
    timeline->play("show", false);
    frames(20);
    btn->setVisible(false);
    btn->setPosition(7, 7);
    events.clear();

    ASSERT_TRUE(timeline->play("hide", false));
    EXPECT_EQ(panel->getOpacity(), 255);  // frame 30 at once
    frames(10);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(events, Strings{"hiding"});
    // Tracks without keyframes in the range are left alone.
    EXPECT_FALSE(btn->isVisible());
    EXPECT_EQ(btn->getPosition(), Vec2(7, 7));
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);

    // Chained from the callback: "show" then at once "hide".
    int chained = 0;
    timeline->setLastFrameCallback([&] {
        if (chained++ == 0)
            timeline->play("hide", false);
    });
    events.clear();
    timeline->play("show", false);
    frames(20);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(timeline->getStartFrame(), 30);
    EXPECT_EQ(events, (Strings{"start", "mid", "shown", "shown2"}));
    frames(10);
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(events.back(), "hiding");
}

TEST_F(LayoutTimelineTest, GotoPauseResumeAndUnknownRanges) {
    timeline->gotoFrameAndPause(10);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.75f);
    frames(10);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.75f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(lastFrames, 0);

    ASSERT_TRUE(timeline->gotoFrameAndPlay(10, 20, false));
    frames(10);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(events, (Strings{"mid", "shown", "shown2"}));

    timeline->play("show", false);
    frames(5);
    timeline->pause();
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    timeline->resume();
    frames(15);
    EXPECT_EQ(lastFrames, 2);

    timeline->play("bob", true);
    frames(3);
    EXPECT_FALSE(timeline->play("vanish", false));
    EXPECT_TRUE(loggedLineWith({"res/Dialog.csb", "\"vanish\"", "show, hide, bob"}));
    EXPECT_TRUE(timeline->isPlaying());  // what played goes on
    EXPECT_EQ(timeline->getCurrentFrame(), 48);
    EXPECT_EQ(timeline->getDuration(), 60);
}

TEST_F(LayoutTimelineTest, PlayedBeforeItRunsItStartsWhenRun) {
    auto second = LayoutLoader::createTimeline("res/Dialog.csb");
    LayoutTimeline* raw = second.get();
    raw->play("show", false);
    auto tree = LayoutLoader::createNode("res/Dialog.csb");
    Node* other = director->getRunningScene()->addChild(std::move(tree));
    other->runAction(std::move(second));
    Node* otherPanel = other->getChildByName("panel");
    EXPECT_FLOAT_EQ(otherPanel->getScale(), 0.5f);
    frames(20);
    EXPECT_FLOAT_EQ(otherPanel->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);  // the first tree is not touched
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(panel->getOpacity(), 255);
}

TEST_F(LayoutTimelineTest, ANodeTakenAwayIsLeftAloneAndTheRestPlaysOn) {
    timeline->play("show", false);
    frames(5);
    // Detached (kept alive by the test): the timeline must stop touching it.
    std::unique_ptr<Node> taken = panel->detachChild(btn);
    const Vec2 position = taken->getPosition();
    frames(15);
    EXPECT_EQ(taken->getPosition(), position);
    EXPECT_FALSE(taken->isVisible());
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(events, (Strings{"start", "shown", "shown2"}));  // "mid" named the node that went
    EXPECT_EQ(lastFrames, 1);

    // Removed with cleanup, from inside an event, while its track plays; the node is
    // released at the end of that frame and the loop goes on without it.
    timeline->setFrameEventCallback([this](const std::string& name, Node*) {
        if (name == "bob5" && arrow) {
            arrow->removeFromParent();
            arrow = nullptr;
        }
    });
    timeline->play("bob", true);
    frames(25);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    EXPECT_EQ(lastFrames, 3);
    EXPECT_TRUE(timeline->isPlaying());

    // The root itself removed: the timeline stops with it, no callback runs again.
    timeline->play("bob", true);
    frames(2);
    const int before = lastFrames;
    root->removeFromParent();
    frames(30);
    EXPECT_EQ(lastFrames, before);
}

}  // namespace
}  // namespace engine::test
