/*
 * Checks the node tree: coordinate conversion, hit testing, child order, lookup, removal and
 * inherited opacity and colour. Geometry, ordering and cascade results are read straight after the
 * setters, with no frame run in between. Only timers and the release of removed nodes depend on
 * advance, so the removal test alone steps frames. Table-driven cases are traced by name so that a
 * failure tells which row broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

using NodeTest = SceneFixture;

namespace {

// The tolerance absorbs the float rounding that rotation and division bring in, so exact equality
// would be too strict.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

}  // namespace

TEST_F(NodeTest, TransformsAndAnchors) {
    struct Case {
        const char* name;
        Vec2 parentPos;
        float parentScale, parentRotation;
        Vec2 pos, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec2 local, world;  // a point of the child and where it lands in the world
    };
    // The child's point is taken relative to its anchor, scaled, rotated clockwise and moved to
    // its position, and then goes through the parent the same way. In "scaled about anchor" the
    // anchor sits at (50, 25), so (100, 50) is offset by (50, 25), scaled to (100, 75) and lands
    // at (200, 175). In the last row (1, 1) becomes (11, 6) in the parent, doubles to (22, 12) and
    // turns by 180 degrees to (-22, -12).
    const Case cases[] = {
        {"anchor bottom-left",
         {0, 0},
         1,
         0,
         {10, 20},
         {0, 0},
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {10, 20}},
        {"anchor centre",
         {0, 0},
         1,
         0,
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {-40, -5}},
        {"scaled about anchor",
         {0, 0},
         1,
         0,
         {100, 100},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         {100, 50},
         {200, 175}},
        {"rotated clockwise", {0, 0}, 1, 90, {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, {0, 0}, {0, 0}},
        {"child rotated 90 clockwise",
         {0, 0},
         1,
         0,
         {50, 50},
         {0, 0},
         {10, 10},
         1,
         1,
         90,
         {10, 0},
         {50, 40}},
        {"under scaled parent",
         {100, 0},
         2,
         0,
         {10, 10},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         {5, 5},
         {130, 30}},
        {"under rotated parent",
         {100, 100},
         1,
         90,
         {10, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         {0, 0},
         {100, 90}},
        {"under rotated and scaled parent",
         {0, 0},
         2,
         180,
         {10, 5},
         {0, 0},
         {4, 4},
         1,
         1,
         0,
         {1, 1},
         {-22, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        parent->setPosition(c.parentPos);
        parent->setScale(c.parentScale);
        parent->setRotation(c.parentRotation);
        Node* child = parent->addChild(Node::create());
        child->setContentSize(c.size);
        child->setAnchorPoint(c.anchor);
        child->setPosition(c.pos);
        child->setScale(c.scaleX, c.scaleY);
        child->setRotation(c.rotation);
        expectNear(child->convertToWorldSpace(c.local), c.world);
        // Converting the expected world point back must return the local one, which checks the
        // inverse against the same numbers.
        expectNear(child->convertToNodeSpace(c.world), c.local);
    }
}

TEST_F(NodeTest, BoundingBoxAndHitTesting) {
    engine::Scene* scene = runScene();
    Node* panel = scene->addChild(Node::create());
    panel->setContentSize({200, 100});
    panel->setPosition(100, 100);
    Node* button = panel->addChild(Node::create());
    button->setContentSize({50, 20});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(190, 50);  // half of it sticks out of the panel
    // The box is in the panel's space: the centre anchor puts its corner at 190 - 25 = 165 and 50
    // - 10 = 40.
    EXPECT_EQ(button->getBoundingBox(), Rect(165, 40, 50, 20));

    struct Case {
        const char* name;
        Vec2 point;
        bool visible, clipping, hit;
    };
    // In world space the button covers x 265 to 315 and y 140 to 160, while the panel ends at x
    // 300. So x = 310 hits the button but lies outside the clip, and x = 290 is inside both.
    const Case cases[] = {
        {"inside", {280, 150}, true, false, true},
        {"outside", {330, 150}, true, false, false},
        {"edge counts", {265, 140}, true, false, true},
        {"sticking out, no clipping", {310, 150}, true, false, true},
        {"sticking out, clipped", {310, 150}, true, true, false},
        {"inside the clip", {290, 150}, true, true, true},
        {"hidden parent", {280, 150}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setVisible(c.visible);
        panel->setClippingEnabled(c.clipping);
        EXPECT_EQ(button->hitTest(c.point), c.hit);
    }
    // The last case left the panel hidden, which would make any hit fail.
    panel->setVisible(true);
    panel->setScale(2.0f);  // scaling the parent scales the hit area with it
    // This is the panel's local point (200, 50), inside the button's 165 to 215, and it lands at
    // (500, 200) once doubled.
    EXPECT_TRUE(button->hitTest({100 + 2 * 200, 100 + 2 * 50}));
}

TEST_F(NodeTest, ZOrderIsStableForEqualValues) {
    auto parent = Node::create();
    auto add = [&](const char* name, int z) {
        Node* n = parent->addChild(Node::create(), z);
        n->setName(name);
        return n;
    };
    add("a", 0);
    add("b", -1);
    Node* c = add("c", 0);
    add("d", 5);
    add("e", 0);
    auto names = [&] {
        std::string s;
        for (Node* n : parent->getChildren())
            s += n->getName();
        return s;
    };
    EXPECT_EQ(names(), "baced");
    c->setLocalZOrder(10);
    EXPECT_EQ(names(), "baedc");
    // Returning to 0 puts c back between a and e. Merely sorting the current order "baedc" stably
    // would give "baecd", so the order of arrival has to be remembered for each child.
    c->setLocalZOrder(0);
    EXPECT_EQ(names(), "baced") << "equal z keeps the order of arrival";
}

TEST_F(NodeTest, LookupByTagAndNameAndRemovalWithCleanup) {
    engine::Scene* scene = runScene();
    Node* list = scene->addChild(Node::create(), 0, 2000);
    Node* row = list->addChild(Node::create(), 0, std::string("row"));
    Node* label = row->addChild(Node::create(), 0, std::string("text"));
    EXPECT_EQ(scene->getChildByTag(2000), list);
    EXPECT_EQ(scene->getChildByTag(2001), nullptr);
    EXPECT_EQ(list->getChildByName("row"), row);
    EXPECT_EQ(scene->getChildByName("text"), nullptr) << "only direct children";
    EXPECT_EQ(scene->findDescendantByName("text"), label);
    EXPECT_EQ(label->getScene(), scene);

    int ticks = 0;
    label->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // The token lets the test watch the label's lifetime after the raw pointers to the removed
    // nodes have become invalid.
    std::weak_ptr<const void> alive = label->lifeToken();
    advance(0.05f);
    EXPECT_EQ(ticks, 3);
    // Removing the list takes its whole subtree along, so the timer on the label two levels down
    // must stop as well.
    list->removeFromParent();
    EXPECT_EQ(scene->getChildByTag(2000), nullptr);
    EXPECT_FALSE(alive.expired()) << "memory is kept until the end of the frame";
    advance(0.05f);
    EXPECT_EQ(ticks, 3) << "timers stopped with the cleanup";
    EXPECT_TRUE(alive.expired());
}

TEST_F(NodeTest, CascadingOpacityAndColour) {
    auto parent = Node::create();
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Opacities multiply on a 0 to 255 scale: 128 * 128 / 255 is about 64.25, shown as 64. Turning
    // the cascade on after the values were set must still reach the child.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
}
