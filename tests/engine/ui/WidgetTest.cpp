/*
 * Sends touches through the director's dispatcher to buttons and panels and checks who receives
 * them, what is reported and what gets drawn. A small recorder attached to a widget turns its
 * callbacks into a list of words, which the table-driven tests compare with the expected sequence.
 * Other tests count clicks, read the geometry kept by the fixture's renderer, or count the
 * dispatcher's listeners. Drawing is checked only after a frame has run, because the recorded
 * draws are replaced at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::test::UiFixture;

namespace {

// The switch has no default, so a compiler can warn when a new phase is added; a value outside the
// four gives "?".
const char* phaseName(TouchEventType t) {
    switch (t) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "canceled";
    }
    return "?";
}

// What a widget reported: its phases in order, then "click" for each click.
struct Recorder {
    std::vector<std::string> events;
    // Both listeners capture this, so the recorder must stay in place and outlive the last touch
    // the widget can receive.
    void attach(Widget* w) {
        w->addTouchEventListener(
            [this](Widget*, TouchEventType t) { events.emplace_back(phaseName(t)); });
        w->addClickEventListener([this](Widget*) { events.emplace_back("click"); });
    }
};

class WidgetTest : public UiFixture {
  protected:
    // The base SetUp resets the director and builds the scene; the pictures are registered after
    // it and before a test creates a button from them.
    void SetUp() override {
        UiFixture::SetUp();
        picture("test:white", 1, 1);
        picture("test:button", 200, 80);
    }
    // A 200 x 80 button centred at (320, 500): x 220..420, y 460..540.
    Button* addButton(Node* parent) {
        Button* b = parent->addChild(Button::create("test:button"));
        b->setPosition(320, 500);
        return b;
    }
};

}  // namespace

TEST_F(WidgetTest, ButtonReportsTouchPhasesAndClicksOnlyWhenReleasedOnIt) {
    enum class Op { Begin, Move, End, CancelAll };
    struct Step {
        Op op;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // With the button covering x 220..420 and y 460..540, in2 is near its lower right corner and
    // still inside, while out is 160 above its upper edge.
    const Vec2 in{320, 500}, in2{400, 470}, out{320, 700};
    const std::vector<Case> cases = {
        {"tap", {{Op::Begin, in}, {Op::End, in}}, {"began", "ended", "click"}},
        {"move inside",
         {{Op::Begin, in}, {Op::Move, in2}, {Op::End, in2}},
         {"began", "moved", "ended", "click"}},
        {"dragged out and released outside",
         {{Op::Begin, in}, {Op::Move, out}, {Op::End, out}},
         {"began", "moved", "canceled"}},
        {"dragged out and back in",
         {{Op::Begin, in}, {Op::Move, out}, {Op::Move, in2}, {Op::End, in2}},
         {"began", "moved", "moved", "ended", "click"}},
        {"released outside without a move",
         {{Op::Begin, in}, {Op::End, out}},
         {"began", "canceled"}},
        {"cancelled by the dispatcher",
         {{Op::Begin, in}, {Op::CancelAll, in}},
         {"began", "canceled"}},
        {"began outside", {{Op::Begin, out}, {Op::Move, in}, {Op::End, in}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button and recorder for each case keep the state of one sequence from leaking
        // into the next.
        Button* button = addButton(scene);
        Recorder rec;
        rec.attach(button);
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::Begin:
                    touches().touchBegan(0, s.at);
                    // Comparing with hitTest covers both outcomes: a touch on the button lights it
                    // up, and one that begins outside leaves it dark.
                    EXPECT_EQ(button->isHighlighted(), button->hitTest(s.at));
                    break;
                case Op::Move:
                    touches().touchMoved(0, s.at);
                    // In "began outside" the finger later moves onto the button. hitTest is then
                    // true, yet the button never claimed the touch and stays dark, so the
                    // comparison would fail without this guard.
                    if (button->isTouchInProgress()) {
                        EXPECT_EQ(button->isHighlighted(), button->hitTest(s.at));
                    }
                    break;
                case Op::End:
                    touches().touchEnded(0, s.at);
                    break;
                case Op::CancelAll:
                    // Cancelling takes no position; the point in such a step only fills the field.
                    touches().cancelAllTouches();
                    break;
            }
        }
        EXPECT_EQ(rec.events, c.expected);
        // However the touch ended, by release, by leaving or by cancelling, no highlight may
        // remain.
        EXPECT_FALSE(button->isHighlighted());
        // All the buttons share one spot, so this one has to go before the next case. It also goes
        // before the recorder its listeners point to is destroyed.
        button->removeFromParent();
        frames();
    }
}

TEST_F(WidgetTest, TouchesPassThroughWhatCannotTakeThem) {
    // A touch-enabled panel under the button stands for whatever lies beneath.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*setUp)(Button* button, Layout* holder);
        bool buttonTakes;
    };
    const Case cases[] = {
        {"enabled", [](Button*, Layout*) {}, true},
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }, false},
        {"touch disabled", [](Button* b, Layout*) { b->setTouchEnabled(false); }, false},
        {"inside a disabled widget", [](Button*, Layout* h) { h->setEnabled(false); }, false},
        {"hidden", [](Button* b, Layout*) { b->setVisible(false); }, false},
        {"transparent", [](Button* b, Layout*) { b->setOpacity(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is added before the holder, so the button in the holder lies above it. Both
        // cover the whole 640 x 1136 area, and the panel is in reach wherever the button lets go.
        Layout* beneath = scene->addChild(Layout::create());
        beneath->setContentSize({640, 1136});
        beneath->setTouchEnabled(true);
        Layout* holder = scene->addChild(Layout::create());
        holder->setContentSize({640, 1136});
        Button* button = addButton(holder);
        c.setUp(button, holder);
        Recorder onButton, onBeneath;
        onButton.attach(button);
        onBeneath.attach(beneath);

        tap({320, 500});
        // Together the two checks demand that exactly one of the widgets reacts. A transparent
        // button still takes the touch, while a hidden one does not.
        EXPECT_EQ(!onButton.events.empty(), c.buttonTakes);
        EXPECT_EQ(onBeneath.events.empty(), c.buttonTakes) << "a claimed touch is swallowed";

        // Both trees are removed while the recorders still exist, since the listeners hold
        // pointers to them.
        beneath->removeFromParent();
        holder->removeFromParent();
        frames();
    }
}

TEST_F(WidgetTest, EnabledSetsBrightAndBrightCanBeRestored) {
    Button* button = addButton(scene);
    button->setEnabled(false);
    EXPECT_FALSE(button->isBright());
    // The order matters: setEnabled(false) has just cleared the bright state, so it can be
    // restored only afterwards.
    button->setBright(true);  // "disabled but drawn bright"
    EXPECT_TRUE(button->isBright());
    EXPECT_FALSE(button->isEnabled());
    Recorder rec;
    rec.attach(button);
    // The bright look changes nothing about input: the disabled button reports neither a phase nor
    // a click.
    tap({320, 500});
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(WidgetTest, ScaledOnePointButtonIsAnInvisibleTapArea) {
    // The game's invisible tap areas: a one-point white picture scaled to 200 x 80.
    Button* area = scene->addChild(Button::create("test:white", "test:white", "test:white"));
    area->setPosition(320, 500);
    // Scaling one point by 200 and 80 about (320, 500) gives x 220..420 and y 460..540, the area
    // the points below probe.
    area->setScale(200, 80);
    area->setOpacity(0);
    int clicks = 0;
    area->addClickEventListener([&](Widget*) { ++clicks; });

    struct Point {
        Vec2 at;
        bool hit;
    };
    // The points lie one unit inside or outside an edge, such as 221 against 219 on the left.
    // Positions exactly on an edge are not tested.
    const Point points[] = {
        {{320, 500}, true},  {{221, 461}, true},  {{419, 539}, true},  {{221, 539}, true},
        {{219, 500}, false}, {{421, 500}, false}, {{320, 459}, false}, {{320, 541}, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        // The counter runs on through the loop, so each point is judged by the difference its own
        // tap makes.
        const int before = clicks;
        tap(p.at);
        EXPECT_EQ(clicks - before, p.hit ? 1 : 0);
    }
}

TEST_F(WidgetTest, ClippingAncestorCutsOffTheHitArea) {
    // A panel clipping at y 480: the button's upper part (480..540) is cut off.
    Layout* clip = scene->addChild(Layout::create());
    // The panel is 480 high and the button reaches from 460 to 540, so only the strip 460..480 can
    // still be hit.
    clip->setContentSize({640, 480});
    clip->setClippingEnabled(true);
    Button* button = addButton(clip);
    int clicks = 0;
    button->addClickEventListener([&](Widget*) { ++clicks; });

    tap({320, 470});
    EXPECT_EQ(clicks, 1);
    // This is the very centre of the button, yet it lies above the clip edge at 480, so the count
    // stays at 1.
    tap({320, 500});
    EXPECT_EQ(clicks, 1) << "the clipped part of the button takes no touch";
}

TEST_F(WidgetTest, ButtonLooksPressedWhileHighlighted) {
    auto normal = picture("test:normal", 200, 80);
    auto pressed = picture("test:pressed", 200, 80);
    auto disabled = picture("test:disabled", 200, 80);

    // Without a pressed picture the normal one shrinks about the centre.
    Button* plain = scene->addChild(Button::create("test:normal"));
    plain->setPosition(320, 500);
    frames();
    EXPECT_EQ(recorder->xs(normal.get()), (std::vector<float>{220, 420}));
    // The touch is held down while the frame runs; releasing it first would draw the normal look
    // again.
    touches().touchBegan(0, {320, 500});
    frames();
    // The width shrinks from 200 to 190, five points on either side of the centre at 320:
    // 225..415.
    EXPECT_EQ(recorder->xs(normal.get()), (std::vector<float>{225, 415}));
    touches().touchEnded(0, {320, 500});
    plain->removeFromParent();

    // With pictures, each state draws its own.
    Button* full = scene->addChild(Button::create("test:normal", "test:pressed", "test:disabled"));
    full->setPosition(320, 500);
    touches().touchBegan(0, {320, 500});
    frames();
    // One picture is a quad of two triangles, so 2 against 0 shows that the pressed picture
    // replaces the normal one and is not drawn over it.
    EXPECT_EQ(recorder->triangles(pressed.get()), 2u);
    EXPECT_EQ(recorder->triangles(normal.get()), 0u);
    // A button with its own pressed picture keeps the full width; the shrinking is only for
    // buttons without one.
    EXPECT_EQ(recorder->xs(pressed.get()), (std::vector<float>{220, 420}));
    touches().touchEnded(0, {320, 500});
    full->setEnabled(false);
    frames();
    EXPECT_EQ(recorder->triangles(disabled.get()), 2u);
    // The button is still disabled here. The picture follows the bright state, so the normal one
    // comes back.
    full->setBright(true);
    frames();
    EXPECT_EQ(recorder->triangles(normal.get()), 2u);
}

TEST_F(WidgetTest, ListenerFollowsTheSceneAndTouchEnabled) {
    // Counts are compared with this starting value, so listeners that exist before the button do
    // not matter.
    const std::size_t base = touches().listenerCount();
    auto owned = Button::create("test:button");
    // Taken before the move below, which hands the button to the scene and leaves owned empty.
    Button* button = owned.get();
    EXPECT_EQ(touches().listenerCount(), base) << "no listener before entering the scene";
    scene->addChild(std::move(owned));
    EXPECT_EQ(touches().listenerCount(), base + 1);
    // Switching touch off removes the listener itself, and switching it on again adds exactly one
    // back.
    button->setTouchEnabled(false);
    EXPECT_EQ(touches().listenerCount(), base);
    button->setTouchEnabled(true);
    EXPECT_EQ(touches().listenerCount(), base + 1);
    // Moved elsewhere without cleanup: one listener, not two.
    Layout* other = scene->addChild(Layout::create());
    // detachChild hands over the button, which goes straight to its new parent. Leaving and
    // entering must balance, or the count would end at base + 2 or at base.
    other->addChildNode(scene->detachChild(button), 0, Node::kInvalidTag);
    EXPECT_EQ(touches().listenerCount(), base + 1);
    button->removeFromParent();
    EXPECT_EQ(touches().listenerCount(), base);
}
