/*
 * Checks that a progress timer clamps its inputs and crops its sprite, rather than squeezing it,
 * as the percentage changes. One test renders a striped bar in software and samples pixels;
 * another records the submitted vertices to examine a trimmed sprite frame. In both, the timer
 * takes over the sprite, and midpoint, change rate and percentage are set before a frame is drawn
 * and inspected.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include "engine/scene/TextureCache.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

class ProgressTimerTest : public SpriteFixture {};

}  // namespace

// The percentage is held to 0..100, and each component of the midpoint and rate to 0..1 on its
// own: (-1, 2) becomes (0, 1).
TEST_F(ProgressTimerTest, PercentageMidpointAndRateAreClamped) {
    auto timer = ProgressTimer::create(Sprite::create());
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate(Vec2(3, -1));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
}

// A 40 x 20 bar: the top half four 10-pixel stripes (red, green, blue, yellow), the
// bottom half white, drawn 1:1 at pixels (12, 6)-(52, 26). Sample columns are the
// stripe centres; rows 9 (stripes) and 18 (white, just below the middle). Cropping and
// squeezing give different colours at every sample a partial bar shows.
TEST_F(ProgressTimerTest, BarCropsTheTextureFromTheMidpoint) {
    ASSERT_NE(useSoftware(64, 32), nullptr);
    Image bar = solidImage(40, 20, kWhite);
    const Color4B stripes[4] = {kRed, kGreen, kBlue, kYellow};
    for (int y = 0; y < 10; ++y) {
        // Integer division picks the stripe: x 0..9 gives 0 and x 30..39 gives 3. Rows 10 to 19
        // keep the white fill.
        for (int x = 0; x < 40; ++x)
            setPixel(bar, x, y, stripes[x / 10]);
    }
    writeImage("bar.png", bar);
    Scene* scene = runScene();
    ProgressTimer* timer = scene->addChild(ProgressTimer::create(Sprite::create("bar.png")));
    EXPECT_EQ(timer->getContentSize(), Size(40, 20));
    timer->setPosition(32, 16);

    const Color4B K = kBlack;
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percentage;
        Color4B row9[4];
        Color4B row18[2];  // columns 17 and 47
    };
    // At 50 percent from the left, content 0..20 is shown, which is pixels 12..32: columns 17 and
    // 27 are coloured, 37 and 47 stay background. A midpoint y of 0 is the bottom edge, so "up 50"
    // fills rows 16..26 and leaves row 9 black.
    const Case cases[] = {
        {"left 0", {0, 0.5f}, {1, 0}, 0, {K, K, K, K}, {K, K}},
        {"left 50", {0, 0.5f}, {1, 0}, 50, {kRed, kGreen, K, K}, {kWhite, K}},
        {"left 100", {0, 0.5f}, {1, 0}, 100, {kRed, kGreen, kBlue, kYellow}, {kWhite, kWhite}},
        {"right 0", {1, 0.5f}, {1, 0}, 0, {K, K, K, K}, {K, K}},
        {"right 50", {1, 0.5f}, {1, 0}, 50, {K, K, kBlue, kYellow}, {K, kWhite}},
        {"right 100", {1, 0.5f}, {1, 0}, 100, {kRed, kGreen, kBlue, kYellow}, {kWhite, kWhite}},
        {"up 50", {0.5f, 0}, {0, 1}, 50, {K, K, K, K}, {kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same timer serves all cases, so each change must take effect on a sprite that has
        // already been drawn, including growing again after 0 percent.
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        drawFrame();
        const Image out = lastFrame();
        // Stops here on an empty picture, because the pixel helpers index into it without
        // checking.
        ASSERT_FALSE(out.empty());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(pixelNear(out, 17 + 10 * i, 9, c.row9[i]));
        EXPECT_TRUE(pixelNear(out, 17, 18, c.row18[0]));
        EXPECT_TRUE(pixelNear(out, 47, 18, c.row18[1]));
    }
}

TEST_F(ProgressTimerTest, TrimmedFramesAreCroppedWhereTheyAreDrawn) {
    // The recorder has to be in place before the page is added, since replacing the renderer
    // starts the texture cache over.
    RecordingRenderer* recorder = useRecorder();
    auto page = TextureCache::getInstance().addImage(solidImage(64, 64, kWhite), "page");
    // 20 stored pixels in the middle of a 40 wide picture: content x 10..30.
    auto sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(page, Rect(0, 0, 20, 10), Vec2(10, 0), Size(40, 10)));
    Scene* scene = runScene();
    ProgressTimer* timer = scene->addChild(ProgressTimer::create(std::move(sprite)));
    // Anchoring at the corner makes content x equal output x, so the expected edges need no
    // offset.
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));

    // 20 percent of the full 40 width is 8, short of the stored pixels that begin at 10. The
    // percentage counts over the original width, not the trimmed one.
    timer->setPercentage(20);  // content 0..8: nothing stored there
    drawFrame();
    EXPECT_TRUE(recorder->draws.empty());

    timer->setPercentage(50);  // content 0..20 shows stored pixels 0..10
    drawFrame();
    ASSERT_EQ(recorder->draws.size(), 1u);
    // The extremes start far outside the range of the quad so that the first vertex replaces them.
    float left = 1e9f, right = -1e9f, uMax = 0;
    for (const Vertex& v : recorder->draws[0].vertices) {
        left = std::min(left, v.x), right = std::max(right, v.x), uMax = std::max(uMax, v.u);
    }
    EXPECT_FLOAT_EQ(left, 10);
    EXPECT_FLOAT_EQ(right, 20);
    // Ten of the stored pixels are visible on a page 64 wide, so u ends at 10 / 64. Squeezing
    // would have reached 20 / 64.
    EXPECT_FLOAT_EQ(uMax, 10 / 64.f);
}
