// The base layer's text helpers: line heights, labels, the rounded box, the tutorial
// arrow and string replacement.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "game/Common.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Vec2;

// The height comes back as an int, so a result just under 60 is cut to 59. Sizes 43 and 86 pin
// that behaviour, and reordering the float arithmetic could move it to other sizes.
TEST(TextHelpers, LineHeightIsSixtyExceptWhereFloatRoundingDropsIt) {
    const struct {
        float size;
        int height;
    } cases[] = {{16, 60}, {22, 60}, {23, 60}, {25, 60}, {31, 60}, {40, 60}, {43, 59}, {86, 59}};
    for (const auto& c : cases) {
        EXPECT_EQ(Common::getLineHeight(c.size), c.height) << "size " << c.size;
    }
}

TEST(TextHelpers, StrReplaceReplacesEveryOccurrenceAndNeverItsOwnInsertion) {
    // The search goes left to right and resumes after the inserted text, which is why a
    // replacement containing [NAME] is not expanded again. In "aaa" the first two letters match
    // and the last is left over, giving "ba". An empty pattern returns the text unchanged.
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"[NAME]さん、こんにちは", "[NAME]", "ゾズ", "ゾズさん、こんにちは"},
        {"[NAME]と[NAME]", "[NAME]", "<[NAME]>", "<[NAME]>と<[NAME]>"},
        {"[NAME][NAME]", "[NAME]", "x", "xx"},
        {"@[ID] [ID]", "[ID]", "homu_homu", "@homu_homu homu_homu"},
        {"名前なし", "[NAME]", "ゾズ", "名前なし"},
        {"aaa", "aa", "b", "ba"},
        {"[NAME]", "[NAME]", "", ""},
        {"text", "", "x", "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::strReplace(c.text, c.pattern, c.replacement), c.result)
            << c.text << " / " << c.pattern << " / " << c.replacement;
    }
}

TEST(TextHelpers, RoundedBoxRunsClockwiseFromTheLeftEdgeNinePerCorner) {
    const float w = 200, h = 100;
    const double r = 10;
    const std::vector<Vec2> v = Common::drawBoxVertices({w, h}, r);
    ASSERT_EQ(v.size(), 36u);
    // Corner points come out of float trigonometry, so they are compared with a tolerance.
    auto near = [](Vec2 a, Vec2 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    };
    // The first and last vertex of each corner, where the arc meets the straight edges. The y axis
    // points up, so (0, 90) lies on the left edge just below the top left arc.
    const struct {
        std::size_t index;
        Vec2 at;
    } fixed[] = {
        {0, {0, 90}},    {8, {10, 100}}, {9, {190, 100}}, {17, {200, 90}},
        {18, {200, 10}}, {26, {190, 0}}, {27, {10, 0}},   {35, {0, 10}},
    };
    for (const auto& f : fixed) {
        EXPECT_TRUE(near(v[f.index], f.at))
            << "vertex " << f.index << " is (" << v[f.index].x << ", " << v[f.index].y << ")";
    }
    // Halfway round the first corner: 135 degrees about (r, h - r).
    const float d = static_cast<float>(r * std::sqrt(0.5));
    // Index 4 is the middle of the nine vertices 0 to 8. With d about 7.07 the point is near
    // (2.93, 97.07).
    EXPECT_TRUE(near(v[4], {10 - d, 90 + d}));

    // Shoelace sum over the closed outline; the modulo joins vertex 35 back to vertex 0.
    double twiceArea = 0;  // negative for a clockwise outline
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % v.size()];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        EXPECT_TRUE(a.x >= 0 && a.x <= w && a.y >= 0 && a.y <= h) << "vertex " << i;
    }
    EXPECT_LT(twiceArea, 0);
    // The box less its four corner cut-offs, each a square r x r less a quarter of a
    // 32-gon inscribed in the circle of radius r.
    const double quarterPolygon = 8 * r * r * std::sin(std::numbers::pi / 16) / 2;
    EXPECT_NEAR(-twiceArea / 2, w * h - 4 * (r * r - quarterPolygon), 1e-2);

    auto box = Common::getDrawBox({w, h}, r, engine::Color4F{1, 1, 1, 1});
    EXPECT_GT(box->getTriangleCount(), 0u);
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
}

// A suite of its own, because GoogleTest doesn't allow TEST and TEST_F to share a suite name.
class TextHelpersTest : public lumora::test::GameFixture {};

TEST_F(TextHelpersTest, CreateWithFontScalesBySizeLeftAlignedBlackUnwrapped) {
    const std::string text = "みじかい\nとても長いもう一行、ここで折り返さないこと";
    for (int size : {20, 23, 50}) {
        auto label = Common::createWithFont(text, "res/font.fnt", size);
        ASSERT_NE(label->getFont(), nullptr);
        // The font counts as size 50, so 20 gives a scale of 0.4, 23 gives 0.46 and 50 gives 1.
        EXPECT_FLOAT_EQ(label->getScale(), static_cast<float>(size) / 50.0f);
        EXPECT_EQ(label->getColor(), engine::Color3B::BLACK);
        // A maximum width of 0 turns wrapping off, so the long second line stays whole.
        EXPECT_EQ(label->getMaxLineWidth(), 0);
        EXPECT_EQ(label->getStringNumLines(), 2) << "only the line break breaks";
        for (const engine::TextLine& line : label->getLayout().lines) {
            EXPECT_EQ(line.x, 0) << "left-aligned";
        }
    }
}

TEST_F(TextHelpersTest, SetLabelHeightScalesOnlyTheHeightAndKeepsTheLines) {
    auto label = Common::createWithFont("一行目のテキスト\n二行目\n三行目、少し長めの行",
                                        "res/font.fnt", 25);
    // Sets a known line height first: three lines of 60 make 180, which setLabelHeight then
    // reduces to 90, as 25 / 50 is 0.5.
    label->setLineHeight(static_cast<float>(Common::getLineHeight(25)));
    const engine::Size before = label->getContentSize();
    ASSERT_FLOAT_EQ(before.height, 3 * 60.0f);

    Common::setLabelHeight(label.get(), 25);
    EXPECT_FLOAT_EQ(label->getContentSize().width, before.width);
    EXPECT_FLOAT_EQ(label->getContentSize().height, before.height * 0.5f);
    EXPECT_EQ(label->getStringNumLines(), 3);
}

TEST_F(TextHelpersTest, PositionFillPinsTheTopLeftCorner) {
    auto node = engine::Node::create();
    node->setContentSize({640, 1136});
    // With the anchor at the top left and y at the window height, the node hangs from the window's
    // top edge whatever its own height.
    Common::positionFillDefference(node.get());
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(node->getPosition(), Vec2(0, director->getWinSize().height));
}

TEST_F(TextHelpersTest, ArrowIsTurnedAndLoopsItsShowUnattached) {
    auto arrow = Common::getArrow(90);
    EXPECT_EQ(arrow->getParent(), nullptr);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 90);
    // The looping timeline runs under the invalid tag, so that tag finds it. A different kind of
    // action there would make the cast null.
    auto* show =
        dynamic_cast<engine::LayoutTimeline*>(arrow->getActionByTag(engine::Action::kInvalidTag));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getSource(), "res/ArrowTutorial.csb");
    EXPECT_TRUE(show->isPlaying());
    EXPECT_TRUE(show->isLooping());
    for (const std::string& line : takeLog()) {
        EXPECT_NE(line[0], 'E') << line;
    }
}

}  // namespace
