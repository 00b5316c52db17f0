/*
 * Drives a vertical list through layout, jumps, drags, wheel notches and timed scrolls, and checks
 * where its content ends up. The fixture places an empty list in the scene and records its scroll
 * events; fill adds rows of known heights, optionally with buttons that record touches and clicks.
 * Tests then send input through the touch dispatcher, run frames so that movement over time can
 * happen, and compare the inner container's y, the rows' world edges and the recorded events.
 * Events pile up across steps, so tests clear them before checking a new one.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::test::UiFixture;

namespace {

using Events = std::vector<ScrollEventType>;

// Rows of different heights (910 points together) in a 640 x 600 view at y 200..800.
const std::vector<float> kHeights = {100, 150, 80, 200, 120, 60, 90, 110};
constexpr float kViewHeight = 600;
// Must stay the sum of kHeights, since the expected positions below are worked out from it: 100 +
// 150 + 80 + 200 + 120 + 60 + 90 + 110 = 910.
constexpr float kTotal = 910;
// Scrolling down the list raises y from this value to 0, where the last row rests on the view's
// bottom edge.
constexpr float kTop = kViewHeight - kTotal;  // inner container y at the top: -310

class ListViewTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first because it creates the scene the list is added to and the
        // renderer's texture source.
        UiFixture::SetUp();
        picture("test:white", 1, 1);
        list = scene->addChild(ListView::create());
        list->setContentSize({640, kViewHeight});
        list->setPosition(0, 200);
        list->setScrollBarEnabled(false);
        // Keeps the events in the order they arrive, so tests can check the first and last one as
        // well as whether one occurred.
        list->addEventListener([this](ScrollView*, ScrollEventType t) { events.push_back(t); });
    }

    // Rows are panels; each holds a button over its whole area when asked.
    void fill(bool withButtons = false) {
        for (float h : kHeights) {
            auto row = Layout::create();
            row->setContentSize({640, h});
            if (withButtons) {
                Button* b = row->addChild(Button::create("test:white"));
                // The picture is one pixel in size, so the scale equals the button's size in
                // points and the button covers its row.
                b->setScale(640, h);
                b->setPosition(320, h / 2);
                b->addTouchEventListener(
                    [this](Widget*, TouchEventType t) { phases.push_back(t); });
                b->addClickEventListener([this](Widget*) { ++clicks; });
            }
            list->pushBackCustomItem(std::move(row));
        }
        // Drops whatever adding the rows raised, so a test sees just the events of its own
        // scrolling.
        events.clear();
    }

    float y() const { return list->getInnerContainerPosition().y; }
    bool saw(ScrollEventType t) const {
        return std::find(events.begin(), events.end(), t) != events.end();
    }
    // World y of an item's top and bottom edges.
    float worldTop(const Node* item) const {
        // The bounding box is in the parent's coordinates, so it is the parent, not the item, that
        // converts it to world space.
        const Rect box = item->getBoundingBox();
        return item->getParent()->convertToWorldSpace({0, box.getMaxY()}).y;
    }
    float worldBottom(const Node* item) const {
        const Rect box = item->getBoundingBox();
        return item->getParent()->convertToWorldSpace({0, box.getMinY()}).y;
    }

    ListView* list = nullptr;
    Events events;
    std::vector<TouchEventType> phases;
    int clicks = 0;
};

}  // namespace

TEST_F(ListViewTest, StacksItemsFromTheTopByTheirHeights) {
    // Anchors of all kinds must not change where a row goes.
    const Vec2 anchors[] = {{0, 0}, {0.5f, 0.5f}, {0, 1}, {1, 0.25f}};
    for (std::size_t i = 0; i < kHeights.size(); ++i) {
        auto row = Node::create();
        row->setContentSize({300, kHeights[i]});
        row->setAnchorPoint(anchors[i % 4]);
        list->pushBackCustomItem(std::move(row));
    }
    // No frame has run since the rows were added, so the size and positions must be right without
    // one.
    EXPECT_EQ(list->getInnerContainerSize(), Size(640, kTotal));
    EXPECT_FLOAT_EQ(y(), kTop) << "a fresh list shows its top";
    // Walks down from the container's top edge: row 0 has its top at 910, row 1 at 810, row 2 at
    // 660.
    float top = kTotal;
    for (std::size_t i = 0; i < kHeights.size(); ++i) {
        const Rect box = list->getItems()[i]->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMaxY(), top) << "row " << i;
        EXPECT_FLOAT_EQ(box.getMinX(), 0) << "row " << i;
        top -= kHeights[i];
    }

    list->setItemsMargin(5);
    // Eight rows have seven gaps, so the height is 910 + 35 = 945, and row 1 starts one row and
    // one gap lower, at 945 - 100 - 5 = 840.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, kTotal + 5 * 7);
    EXPECT_FLOAT_EQ(list->getItems()[1]->getBoundingBox().getMaxY(), kTotal + 35 - 100 - 5);

    list->setGravity(ListView::Gravity::CenterHorizontal);
    // The rows are 300 wide in a list of 640, which leaves (640 - 300) / 2 = 170 on the left.
    EXPECT_FLOAT_EQ(list->getItems()[2]->getBoundingBox().getMinX(), 170);
}

TEST_F(ListViewTest, ShortListStartsAtTheTopOfTheView) {
    for (float h : {100.0f, 150.0f}) {
        auto row = Node::create();
        row->setContentSize({640, h});
        list->pushBackCustomItem(std::move(row));
    }
    // The rows need just 250 points, but the container never gets shorter than the view. Without
    // that the rows would sit at the view's bottom instead of running from 800 down to 550.
    EXPECT_EQ(list->getInnerContainerSize(), Size(640, kViewHeight));
    EXPECT_FLOAT_EQ(worldTop(list->getItems()[0]), 800);
    EXPECT_FLOAT_EQ(worldBottom(list->getItems()[1]), 550);
}

TEST_F(ListViewTest, InsertRemoveAndResizedItemsRelayout) {
    fill();
    // A copy of the row pointers, so index 3 still means the original fourth row after the
    // insertion and removal below.
    std::vector<Node*> items = list->getItems();
    auto extra = Node::create();
    extra->setContentSize({640, 40});
    Node* inserted = list->insertCustomItem(std::move(extra), 1);
    EXPECT_EQ(list->getIndex(inserted), 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, kTotal + 40);
    EXPECT_FLOAT_EQ(inserted->getBoundingBox().getMaxY(), kTotal + 40 - 100);

    list->removeItem(0);
    EXPECT_EQ(list->getItems().front(), inserted);
    // The 40 point row came and the 100 point row went: 910 + 40 - 100 = 850.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, kTotal - 60);

    // A row that grows after being added moves the rows below it once laid out.
    inserted->setContentSize({640, 140});
    // Changing a row's size does not by itself count as a relayout here; the request is carried
    // out in the next frame. The container is then 950 high and the row below starts at 950 - 140
    // = 810.
    list->requestDoLayout();
    frames();
    EXPECT_FLOAT_EQ(list->getItems()[1]->getBoundingBox().getMaxY(), kTotal + 40 - 140);

    // A row removed by other means leaves the list.
    items[3]->removeFromParent();
    EXPECT_EQ(list->getItems().size(), kHeights.size() - 1);
    // Asked before another frame runs, while the removed row has not yet been released.
    EXPECT_EQ(list->getIndex(items[3]), -1);

    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // With no rows left the height falls back to that of the view, not to zero.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, kViewHeight);
    frames();  // the removed rows are released at the end of the frame
    EXPECT_TRUE(list->getInnerContainer()->getChildren().empty());
}

TEST_F(ListViewTest, JumpsPlaceTheContent) {
    fill();
    struct Case {
        const char* name;
        void (*jump)(ListView*);
        float y;
    };
    // The percentage counts from the top, so 25 gives -310 * 0.75 = -232.5. Each case starts where
    // the one before it ended, and the order makes every jump a real move.
    const Case cases[] = {
        {"bottom", [](ListView* l) { l->jumpToBottom(); }, 0},
        {"top", [](ListView* l) { l->jumpToTop(); }, kTop},
        {"half way", [](ListView* l) { l->jumpToPercentVertical(50); }, kTop / 2},
        {"a quarter", [](ListView* l) { l->jumpToPercentVertical(25); }, kTop * 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        c.jump(list);
        EXPECT_FLOAT_EQ(y(), c.y);
        // The whole list is compared: a jump raises one move event and no event for scrolling or
        // for reaching an end.
        EXPECT_EQ(events, Events{ScrollEventType::ContainerMoved});
    }
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(worldBottom(list->getItems().back()), 200) << "last row on the view's bottom";
    list->jumpToTop();
    EXPECT_FLOAT_EQ(worldTop(list->getItems().front()), 800) << "first row on the view's top";

    // Rows appended at the end keep what is shown in place.
    list->jumpToPercentVertical(50);
    // The new row makes the container 300 higher at its bottom, so y has to drop from -155 to -455
    // for the visible rows to stay where they are.
    const float shownTop = worldTop(list->getItems()[2]);
    auto extra = Node::create();
    extra->setContentSize({640, 300});
    list->pushBackCustomItem(std::move(extra));
    EXPECT_FLOAT_EQ(worldTop(list->getItems()[2]), shownTop);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(worldBottom(list->getItems().back()), 200);
}

TEST_F(ListViewTest, DragScrollsWithTheFingerAndCoastsAfterRelease) {
    fill();
    // 200 points up in steps of 20, one frame apart.
    drag({320, 400}, {320, 600}, 10, false);
    // The content follows the full 200 points of the finger; the distance needed to recognize the
    // drag is not lost.
    EXPECT_FLOAT_EQ(y(), kTop + 200);
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(events.front(), ScrollEventType::ScrollingBegan);
    EXPECT_TRUE(saw(ScrollEventType::Scrolling));
    EXPECT_TRUE(saw(ScrollEventType::ContainerMoved));
    EXPECT_FALSE(saw(ScrollEventType::ScrollingEnded));

    // The last move came just before this release, so the list still has speed to coast with.
    touches().touchEnded(0, {320, 600});
    frames();
    EXPECT_GT(y(), kTop + 200) << "keeps moving after release";
    advance(3);
    // The glide has 110 points left to the bottom and stops there without overshooting for good.
    EXPECT_FLOAT_EQ(y(), 0) << "a fast flick glides to the end";
    EXPECT_TRUE(saw(ScrollEventType::ScrollToBottom));
    EXPECT_EQ(events.back(), ScrollEventType::ScrollingEnded);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ListViewTest, DragThatStopsBeforeReleaseDoesNotCoast) {
    fill();
    drag({320, 400}, {320, 500}, 5, false);
    // Thirty frames without a move let the measured speed die away, so the release has nothing to
    // coast on.
    advance(0.5f);  // the finger rests
    const float held = y();
    touches().touchEnded(0, {320, 500});
    advance(1);
    EXPECT_FLOAT_EQ(y(), held);
    EXPECT_EQ(events.back(), ScrollEventType::ScrollingEnded);
}

TEST_F(ListViewTest, PullPastTheTopBouncesBackOnlyWithBounce) {
    fill();
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        list->setBounceEnabled(bounce);
        // Both rounds start from the top, and the jump's own event is cleared before the drag.
        list->jumpToTop();
        events.clear();
        drag({320, 600}, {320, 500}, 5, false);  // down: past the top
        if (bounce) {
            // A pull of 100 points moves the content 50, from -310 to -360.
            EXPECT_FLOAT_EQ(y(), kTop - 50) << "past the edge the content follows at half speed";
        } else {
            EXPECT_FLOAT_EQ(y(), kTop);
            EXPECT_FALSE(saw(ScrollEventType::Scrolling));
        }
        // The pause rules out a flick, so any movement after the release comes from the bounce.
        advance(0.5f);
        touches().touchEnded(0, {320, 500});
        advance(1);
        EXPECT_FLOAT_EQ(y(), kTop);
        EXPECT_EQ(saw(ScrollEventType::BounceTop), bounce);
        EXPECT_FALSE(saw(ScrollEventType::BounceBottom));
    }
}

TEST_F(ListViewTest, WheelScrollsByNotchesWithoutPassingTheEnds) {
    fill();
    const Vec2 over{320, 500};
    touches().mouseWheel(over, -1);  // towards the player: further down the list
    // The wheel acts at once, without a frame, and a negative amount raises y.
    EXPECT_FLOAT_EQ(y(), kTop + ScrollView::kWheelStep);
    EXPECT_EQ(events, (Events{ScrollEventType::Scrolling, ScrollEventType::ContainerMoved}));

    events.clear();
    touches().mouseWheel(over, -10);
    // Ten more notches would go past the end; the position is cut off at 0 and the arrival is
    // reported.
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_TRUE(saw(ScrollEventType::ScrollToBottom));

    events.clear();
    touches().mouseWheel(over, -1);
    EXPECT_TRUE(events.empty()) << "nothing moves past the bottom";

    touches().mouseWheel(over, 2.5f);
    // Fractions of a notch count in proportion.
    EXPECT_FLOAT_EQ(y(), -2.5f * ScrollView::kWheelStep);
    touches().mouseWheel(over, 100);
    EXPECT_FLOAT_EQ(y(), kTop);
    EXPECT_TRUE(saw(ScrollEventType::ScrollToTop));

    events.clear();
    touches().mouseWheel({320, 900}, -1);  // above the view
    EXPECT_TRUE(events.empty());
}

TEST_F(ListViewTest, DragStartingOnAButtonScrollsTheListAndCancelsTheButton) {
    fill(true);
    drag({320, 400}, {320, 700}, 10);
    // The finger travels 300 points, 10 short of the bottom, so the end does not limit the drag.
    // The bound of 250 leaves some slack.
    EXPECT_GT(y(), kTop + 250);
    EXPECT_EQ(clicks, 0);
    ASSERT_GE(phases.size(), 2u);
    EXPECT_EQ(phases.front(), TouchEventType::Began);
    // The button gets its press, then a single cancel once the list takes over the touch, and
    // nothing after that.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TouchEventType::Canceled), 1);
    EXPECT_EQ(phases.back(), TouchEventType::Canceled);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TouchEventType::Ended), 0);

    // A tap, or a finger that moves less than the threshold, still clicks.
    advance(3);
    const float rest = y();
    phases.clear();
    // The finger stops 2 points short of the threshold, so the touch stays with the button.
    drag({320, 500}, {320, 500 + ScrollView::kDragThreshold - 2}, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases.back(), TouchEventType::Ended);
    EXPECT_FLOAT_EQ(y(), rest);
}

TEST_F(ListViewTest, DragEndsWhenItsRowIsRemoved) {
    fill(true);
    drag({320, 400}, {320, 500}, 5, false);
    ASSERT_TRUE(list->isDragging());
    // The rows vanish while the finger is down on a button inside one of them. The list has to end
    // the drag by itself, as the release arrives later.
    list->removeAllItems();
    frames(2);
    EXPECT_FALSE(list->isDragging());
    touches().touchEnded(0, {320, 500});
    // The next touch scrolls again.
    fill(true);
    drag({320, 400}, {320, 500}, 5, false);
    EXPECT_TRUE(list->isDragging());
    touches().touchEnded(0, {320, 500});
}

TEST_F(ListViewTest, ScrollToBottomAnimatesOverItsTime) {
    fill();
    list->scrollToBottom(0.5f, true);
    advance(0.25f);
    // Even speed would be at -155 after 0.25 of 0.5 seconds; the attenuated scroll starts fast and
    // must be beyond that.
    EXPECT_GT(y(), kTop / 2) << "attenuated: more than half way at half time";
    EXPECT_LT(y(), 0);
    // Takes the total to 0.55 seconds, just past the scroll's time, so that the last step has been
    // made.
    advance(0.3f);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_TRUE(saw(ScrollEventType::ScrollToBottom));
    EXPECT_EQ(events.back(), ScrollEventType::ScrollingEnded);

    list->scrollToTop(0.5f, false);
    advance(0.25f);
    EXPECT_NEAR(y(), kTop / 2, 1.0f) << "even speed";
}
