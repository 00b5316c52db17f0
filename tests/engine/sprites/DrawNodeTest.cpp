#include "engine/scene/DrawNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tests/engine/sprites/SpriteTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

constexpr int kSide = 64;

// The pixel whose centre is the point (x + 0.5, y + 0.5) of a 64-point-high view.
::testing::AssertionResult pointIs(const Image& out, int x, int y, Color4B want) {
    return pixelNear(out, x, kSide - 1 - y, want);
}

class DrawNodeTest : public SpriteFixture {};

}  // namespace

// A 48-point box at (8, 8) with corners of radius 12 and a 4-point border centred on
// its outline: the border covers 6..10 from each side, the fill the rest.
TEST_F(DrawNodeTest, RoundedBoxFillMeetsItsBorderWithoutGaps) {
    ASSERT_NE(useSoftware(kSide, kSide), nullptr);
    Scene* scene = runScene();
    struct Case {
        const char* what;
        std::uint8_t borderAlpha;
        bool clockwise;
        Color4B borderSeen;  // over the black clear colour
    };
    const Case cases[] = {
        {"opaque border", 255, false, kWhite},
        {"translucent border is not blended over the fill", 128, false, {128, 128, 128, 255}},
        {"clockwise outline", 255, true, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        DrawNode* node = scene->addChild(DrawNode::create());
        std::vector<Vec2> outline = DrawNode::roundedRectPoints(Rect(8, 8, 48, 48), 12);
        if (c.clockwise)
            std::reverse(outline.begin(), outline.end());
        node->drawPolygon(outline, kRed, 4, Color4B(255, 255, 255, c.borderAlpha));
        drawFrame();
        const Image out = lastFrame();
        ASSERT_FALSE(out.empty());

        EXPECT_TRUE(pointIs(out, 32, 32, kRed));
        EXPECT_TRUE(pointIs(out, 11, 32, kRed));
        EXPECT_TRUE(pointIs(out, 32, 52, kRed));
        for (int edge : {7, 9, 55, 57}) {  // both halves of the band, on every side
            EXPECT_TRUE(pointIs(out, edge, 32, c.borderSeen)) << "x " << edge;
            EXPECT_TRUE(pointIs(out, 32, edge, c.borderSeen)) << "y " << edge;
        }
        EXPECT_TRUE(pointIs(out, 4, 32, kBlack));
        EXPECT_TRUE(pointIs(out, 32, 59, kBlack));
        // Outside the rounded corner, though inside the box's square outline.
        for (auto [x, y] : {std::pair{8, 8}, {55, 8}, {8, 55}, {55, 55}}) {
            EXPECT_TRUE(pointIs(out, x, y, kBlack)) << "corner " << x << ", " << y;
        }

        // Along rays from the centre, pixels go fill, border, clear: no other colour
        // and no clear pixel before the border, at every angle through the arcs too.
        for (int step = 0; step < 72; ++step) {
            const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 36.0f;
            std::string kinds;
            for (float r = 0; r < 46; r += 0.25f) {
                const int px = static_cast<int>(std::floor(32.0f + r * std::cos(angle)));
                const int py = static_cast<int>(std::floor(32.0f + r * std::sin(angle)));
                if (px < 0 || py < 0 || px >= kSide || py >= kSide)
                    break;
                const Color4B got = pixelAt(out, px, py);
                // F fill, B border, . clear, X anything else.
                const char kind = got == kRed                            ? 'F'
                                  : got == kBlack                        ? '.'
                                  : pixelNear(out, px, py, c.borderSeen) ? 'B'
                                                                         : 'X';
                if (kinds.empty() || kinds.back() != kind)
                    kinds += kind;
            }
            EXPECT_EQ(kinds, "FB.") << "ray at " << step * 5 << " degrees";
        }
    }
}

TEST_F(DrawNodeTest, DotsSegmentsLinesAndTint) {
    ASSERT_NE(useSoftware(kSide, kSide), nullptr);
    Scene* scene = runScene();
    DrawNode* node = scene->addChild(DrawNode::create());
    node->drawDot(Vec2(16, 16), 5, kGreen);
    node->drawSegment(Vec2(30, 10), Vec2(50, 10), 3, kBlue);  // round ends
    node->drawLine(Vec2(30, 30), Vec2(50, 30), kWhite, 4);    // square ends
    node->drawSolidRect(Vec2(4, 40), Vec2(12, 48), kRed);
    node->drawRect(Vec2(30, 40), Vec2(50, 56), kWhite, 2);
    drawFrame();
    Image out = lastFrame();
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(pointIs(out, 16, 16, kGreen));
    EXPECT_TRUE(pointIs(out, 19, 18, kGreen));
    EXPECT_TRUE(pointIs(out, 16, 23, kBlack));
    EXPECT_TRUE(pointIs(out, 40, 11, kBlue));
    EXPECT_TRUE(pointIs(out, 51, 10, kBlue)) << "round end past the end point";
    EXPECT_TRUE(pointIs(out, 40, 14, kBlack));
    EXPECT_TRUE(pointIs(out, 54, 10, kBlack));
    EXPECT_TRUE(pointIs(out, 40, 31, kWhite));
    EXPECT_TRUE(pointIs(out, 40, 33, kBlack));
    EXPECT_TRUE(pointIs(out, 51, 30, kBlack)) << "square end stops at the end point";
    EXPECT_TRUE(pointIs(out, 8, 44, kRed));
    EXPECT_TRUE(pointIs(out, 30, 48, kWhite));
    EXPECT_TRUE(pointIs(out, 40, 48, kBlack)) << "a rectangle outline is hollow";

    node->setOpacity(128);
    drawFrame();
    out = lastFrame();
    EXPECT_TRUE(pointIs(out, 16, 16, Color4B(0, 128, 0, 255)));

    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    drawFrame();
    out = lastFrame();
    EXPECT_TRUE(pointIs(out, 16, 16, kBlack));
    EXPECT_TRUE(pointIs(out, 8, 44, kBlack));
}
