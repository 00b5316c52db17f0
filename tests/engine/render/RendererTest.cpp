/*
 * Draws small scenes through the renderers and checks the pixels, the per-frame counts and the
 * refusals. In the pixel tests, quad() builds two triangles, draw() submits them between
 * beginFrame and endFrame, frame() reads the finished picture and near() compares single pixels.
 * Those tests that depend on how a quad is cut run once for each diagonal. The counting tests run
 * on the null and the software back end alike, and read refusals from the log, since a refused
 * draw returns nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/LogCapture.h"

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Renderer;
using engine::Vertex;
using engine::test::LogCapture;

namespace {

// Width and height of the offscreen target. The coordinates sampled in the tests are worked out
// for 64, so they have to change along with it.
constexpr int kSide = 64;

// How a quad is cut into two triangles. SDL's software renderer draws an axis-aligned
// quad cut from top-left to bottom-right as one rectangle blit, and any other as two
// rasterised triangles: both paths must give the same pixels.
enum class Cut { TopLeftToBottomRight, TopRightToBottomLeft };

// Two triangles covering (x0, y0)-(x1, y1), with the whole texture mapped onto them.
struct Quad {
    std::array<Vertex, 4> vertices;  // top-left, top-right, bottom-left, bottom-right
    std::array<int, 6> indices;
};
Quad quad(float x0, float y0, float x1, float y1, Color4B color,
          Cut cut = Cut::TopRightToBottomLeft) {
    // Each vertex is x, y, u, v and colour; u and v run from 0 to 1, so the texture stretches to
    // whatever size the quad has.
    Quad q{{{{x0, y0, 0, 0, color},
             {x1, y0, 1, 0, color},
             {x0, y1, 0, 1, color},
             {x1, y1, 1, 1, color}}},
           {}};
    // Triangles 0-1-3 and 0-3-2 share the edge from top-left to bottom-right; 0-1-2 and 2-1-3
    // share the one from top-right to bottom-left.
    q.indices = cut == Cut::TopLeftToBottomRight ? std::array<int, 6>{0, 1, 3, 0, 3, 2}
                                                 : std::array<int, 6>{0, 1, 2, 2, 1, 3};
    return q;
}
void draw(Renderer& renderer, const engine::Texture* texture, const Quad& q) {
    renderer.drawTriangles(texture, q.vertices, q.indices);
}

// Appends to an empty vector, so the result holds exactly w * h * 4 bytes: 16 for a 2 x 2 image, a
// number the refusal test below relies on.
Image solid(int w, int h, Color4B c) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) {
        image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    }
    return image;
}

// A side x side image of four solid quadrants: top-left, top-right, bottom-left,
// bottom-right. SDL's software rasteriser samples the nearest texel with the far edge
// pulled in by one texel, so samples stay well inside the quadrants.
Image quadrants(int side, Color4B tl, Color4B tr, Color4B bl, Color4B br) {
    Image image = solid(side, side, tl);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With side 8, columns 0 to 3 are left and 4 to 7 right, and rows split the same way,
            // row 0 being the top.
            Color4B c = y < side / 2 ? (x < side / 2 ? tl : tr) : (x < side / 2 ? bl : br);
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return image;
}

// The index is not checked, so x and y must lie inside the image.
Color4B at(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Within 2 per channel: SDL's blending rounds in integer steps.
::testing::AssertionResult near(const Image& image, int x, int y, Color4B want) {
    Color4B got = at(image, x, y);
    // Taking the channels as int lets the difference go below zero before abs; 126 against 128
    // passes, 125 does not.
    auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
        close(got.a, want.a)) {
        return ::testing::AssertionSuccess();
    }
    // The channels are bytes, which a stream would print as characters; the casts make them
    // numbers.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
           << int(got.b) << ", " << int(got.a) << "), expected (" << int(want.r) << ", "
           << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
}

// Uses EXPECT because a fatal ASSERT can only return from a void function. A failure therefore
// comes back as null, and callers assert on the pointer before they use it. Tests that rebuild
// textures turn keepImages on.
std::unique_ptr<engine::SdlRenderer> offscreen(bool keepImages = false) {
    std::string error;
    auto renderer = engine::SdlRenderer::createOffscreen(kSide, kSide, error, keepImages);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// Call it after endFrame: readPixels refuses both before the first frame and while one is open.
Image frame(engine::SdlRenderer& renderer) {
    Image out;
    std::string error;
    EXPECT_TRUE(renderer.readPixels(out, error)) << error;
    EXPECT_EQ(out.width, kSide);
    EXPECT_EQ(out.height, kSide);
    return out;
}

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// GoogleTest finds this through the namespace of Cut, so it has to stay beside the enum; without
// it a failing test would show the parameter as a bare value.
void PrintTo(Cut cut, std::ostream* out) {
    *out << (cut == Cut::TopLeftToBottomRight ? "RectangleBlit" : "TriangleRaster");
}

class SoftwarePixelsTest : public ::testing::TestWithParam<Cut> {};

// The returned name becomes the end of the test's name, so the two have to differ and may use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothSdlPaths, SoftwarePixelsTest,
                         ::testing::Values(Cut::TopLeftToBottomRight, Cut::TopRightToBottomLeft),
                         [](const ::testing::TestParamInfo<Cut>& param) {
                             return param.param == Cut::TopLeftToBottomRight ? "RectangleBlit"
                                                                             : "TriangleRaster";
                         });

TEST_P(SoftwarePixelsTest, UntexturedTrianglesBlendStraightAlphaOverTheClearColour) {
    auto renderer = offscreen();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->outputSize(), engine::Size(kSide, kSide));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the offscreen renderer needs no video";

    renderer->beginFrame(kBlue);
    draw(*renderer, nullptr, quad(0, 0, 32, 48, kRed, GetParam()));
    // The two quads stop at y = 48, which leaves the 16 rows below them in the clear colour.
    draw(*renderer, nullptr, quad(32, 0, 64, 48, Color4B(0, 255, 0, 128), GetParam()));
    renderer->endFrame();

    Image out = frame(*renderer);
    EXPECT_TRUE(near(out, 4, 4, kRed));
    EXPECT_TRUE(near(out, 28, 44, kRed));
    // Green at alpha 128 over blue: 255 * 128 / 255 = 128 green, 255 * 127 / 255 = 127 blue, and
    // the target stays opaque. The quad's centre, (48, 24), lies on the diagonal whichever way it
    // is cut; blended twice it would come out near (0, 192, 63).
    EXPECT_TRUE(near(out, 40, 20, Color4B(0, 128, 127, 255)));
    // The shared diagonal of a translucent pair is not blended twice.
    EXPECT_TRUE(near(out, 48, 24, Color4B(0, 128, 127, 255)));
    EXPECT_TRUE(near(out, 16, 56, kBlue));
    EXPECT_TRUE(near(out, 63, 63, kBlue));
}

TEST_P(SoftwarePixelsTest, TexturedQuadSamplesRowsTopDownAndModulatesByVertexColour) {
    auto renderer = offscreen();
    ASSERT_TRUE(renderer);
    auto texture =
        renderer->createTexture(quadrants(8, kRed, kGreen, kBlue, Color4B(255, 255, 255, 128)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 8);

    renderer->beginFrame(kBlack);
    // Each quad stretches the 8 x 8 texture to 32 x 32, so a quadrant covers 16 x 16 pixels and
    // offsets 8 and 24 fall in the middle of one, far from the borders where sampling may differ
    // by a texel.
    draw(*renderer, texture.get(), quad(0, 0, 32, 32, kWhite, GetParam()));
    draw(*renderer, texture.get(), quad(32, 0, 64, 32, Color4B(255, 128, 0, 255), GetParam()));
    draw(*renderer, texture.get(), quad(0, 32, 32, 64, Color4B(255, 255, 255, 128), GetParam()));
    renderer->endFrame();

    Image out = frame(*renderer);
    struct Sample {
        int x, y;
        Color4B want;
    };
    // Two of these traced: at (56, 24) the white texel becomes (255, 128, 0) and its alpha 128
    // over black halves that to (128, 64, 0). At (24, 56) texel alpha 128 times vertex alpha 128
    // gives 64, so white over black is 64.
    const Sample samples[] = {
        // As is.
        {8, 8, kRed},
        {24, 8, kGreen},
        {8, 24, kBlue},
        {24, 24, {128, 128, 128, 255}},
        // Times (1, 0.5, 0).
        {40, 8, kRed},
        {56, 8, {0, 128, 0, 255}},
        {40, 24, kBlack},
        {56, 24, {128, 64, 0, 255}},
        // Vertex alpha multiplies texel alpha.
        {8, 40, {128, 0, 0, 255}},
        {24, 56, {64, 64, 64, 255}},
        // Untouched.
        {48, 48, kBlack},
    };
    for (const Sample& s : samples) {
        EXPECT_TRUE(near(out, s.x, s.y, s.want));
    }
}

TEST_P(SoftwarePixelsTest, ClipRectLimitsDrawingUntilClearedOrTheNextFrame) {
    auto renderer = offscreen();
    ASSERT_TRUE(renderer);
    renderer->beginFrame(kWhite);
    // The edges lie at x 15.6 and 31.6 and y 16.0 and 32.2. Truncating would start at column 15
    // and rounding outwards would reach row 32; the samples at (15, 20) and (20, 32) would then be
    // red.
    renderer->setClipRect(Rect(15.6f, 16.0f, 16.0f, 16.2f));  // rounds to (16, 16)-(32, 32)
    draw(*renderer, nullptr, quad(0, 0, 64, 64, kRed, GetParam()));
    renderer->setClipRect(Rect(40, 40, 0, 10));  // empty: draws nothing
    draw(*renderer, nullptr, quad(0, 0, 64, 64, kGreen, GetParam()));
    // No rectangle at all lifts the limit, unlike the empty rectangle above, so the blue quad
    // shows outside both earlier clips.
    renderer->setClipRect(std::nullopt);
    draw(*renderer, nullptr, quad(48, 48, 64, 64, kBlue, GetParam()));
    renderer->endFrame();

    Image out = frame(*renderer);
    EXPECT_TRUE(near(out, 16, 16, kRed));
    EXPECT_TRUE(near(out, 31, 31, kRed));
    EXPECT_TRUE(near(out, 15, 20, kWhite));
    EXPECT_TRUE(near(out, 32, 20, kWhite));
    EXPECT_TRUE(near(out, 20, 32, kWhite));
    EXPECT_TRUE(near(out, 44, 44, kWhite)) << "an empty clip rectangle must not mean 'no clip'";
    EXPECT_TRUE(near(out, 56, 56, kBlue));

    // This frame ends with its clip still set. If that carried over, the red quad of the next
    // frame would stop at 8 x 8 and leave (40, 40) white.
    renderer->beginFrame(kWhite);
    renderer->setClipRect(Rect(0, 0, 8, 8));
    renderer->endFrame();
    renderer->beginFrame(kWhite);
    draw(*renderer, nullptr, quad(0, 0, 64, 64, kRed, GetParam()));
    renderer->endFrame();
    EXPECT_TRUE(near(frame(*renderer), 40, 40, kRed)) << "a new frame starts unclipped";
}

TEST(SoftwareRendererTest, ReadPixelsOnlyReturnsFinishedFrames) {
    auto renderer = offscreen();
    ASSERT_TRUE(renderer);
    Image out;
    std::string error;
    EXPECT_FALSE(renderer->readPixels(out, error));
    EXPECT_NE(error.find("before any frame"), std::string::npos) << error;

    renderer->beginFrame(kRed);
    renderer->endFrame();
    renderer->beginFrame(kGreen);
    // A finished red frame exists by now, but an open frame makes the read fail instead of handing
    // back the older picture or a half-drawn one.
    EXPECT_FALSE(renderer->readPixels(out, error));
    EXPECT_NE(error.find("not finished"), std::string::npos) << error;
    renderer->endFrame();
    EXPECT_TRUE(near(frame(*renderer), 0, 0, kGreen));
}

TEST_P(SoftwarePixelsTest, UpdatesReachTheTextureAndSurviveARebuild) {
    auto renderer = offscreen(/*keepImages=*/true);
    ASSERT_TRUE(renderer);
    auto texture = renderer->createTexture(solid(8, 8, kRed));
    ASSERT_TRUE(texture);
    // The two updates leave the top-left quarter red, the top-right green and the whole lower half
    // blue. They are made before the rebuild, so a rebuild from the image first passed in would
    // show red everywhere.
    renderer->updateTexture(*texture, 4, 0, solid(4, 4, kGreen));
    renderer->updateTexture(*texture, 0, 4, solid(8, 4, kBlue));
    {
        LogCapture log;
        // Column 4 plus 5 columns reaches 9 in a texture 8 wide. The update is refused whole, not
        // cut to fit: the lower right quarter is still blue in the samples at the end.
        renderer->updateTexture(*texture, 4, 4, solid(5, 4, kWhite));  // leaves the texture
        EXPECT_TRUE(log.sawError("leaves the 8 x 8 texture"));
    }
    std::uint64_t id = texture->id();

    EXPECT_EQ(renderer->restoreTextures(), 0);
    // The same object with the same id stays valid across the rebuild, so code that holds the
    // texture need not fetch it again.
    EXPECT_EQ(texture->id(), id);
    renderer->beginFrame(kBlack);
    // One texel covers 8 x 8 pixels here, so pixel (48, 16) shows texel (6, 2), inside the green
    // update.
    draw(*renderer, texture.get(), quad(0, 0, 64, 64, kWhite, GetParam()));
    renderer->endFrame();

    Image out = frame(*renderer);
    EXPECT_TRUE(near(out, 16, 16, kRed));
    EXPECT_TRUE(near(out, 48, 16, kGreen));
    EXPECT_TRUE(near(out, 16, 48, kBlue));
    EXPECT_TRUE(near(out, 48, 48, kBlue));
}

TEST(SoftwareRendererTest, TexturesMayOutliveTheirRenderer) {
    std::shared_ptr<engine::Texture> texture;
    {
        auto renderer = offscreen();
        ASSERT_TRUE(renderer);
        texture = renderer->createTexture(solid(4, 2, kRed));
        ASSERT_TRUE(texture);
        // Locals go in reverse order, so this texture is destroyed before its renderer, while the
        // one declared outside is destroyed after it. Both orders have to work.
        auto dropped = renderer->createTexture(solid(1, 1, kRed));
    }
    EXPECT_EQ(texture->width(), 4);
    texture.reset();  // must not touch the freed SDL renderer (caught under ASan)
}

// The counting rules are the same on every back end.
struct BackEnd {
    const char* name;
    // A factory instead of a finished renderer, because a test needs a new one with its counts at
    // zero, and one test needs two of the same kind.
    std::function<std::unique_ptr<Renderer>()> make;
};

void PrintTo(const BackEnd& backEnd, std::ostream* out) {
    *out << backEnd.name;
}

class RendererStatsTest : public ::testing::TestWithParam<BackEnd> {};

TEST_P(RendererStatsTest, CountsDrawCallsTextureSwitchesAndTrianglesPerFrame) {
    std::unique_ptr<Renderer> renderer = GetParam().make();
    ASSERT_TRUE(renderer);
    auto a = renderer->createTexture(solid(2, 2, kRed));
    auto b = renderer->createTexture(solid(8, 4, kBlue));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(b->width(), 8);
    EXPECT_EQ(b->height(), 4);
    Quad q = quad(0, 0, 10, 10, kWhite);
    Quad first = quad(0, 0, 5, 5, kWhite), second = quad(5, 5, 10, 10, kWhite);
    std::vector<Vertex> pair(first.vertices.begin(), first.vertices.end());
    // The second quad's vertices land at 4 to 7, which is why its indices below are the first
    // quad's plus 4. One call can then carry four triangles.
    pair.insert(pair.end(), second.vertices.begin(), second.vertices.end());
    std::vector<Vertex> unindexed(q.vertices.begin(), q.vertices.begin() + 3);

    renderer->beginFrame(kBlack);
    draw(*renderer, a.get(), q);            // binds a: no switch
    draw(*renderer, a.get(), q);            // same texture
    renderer->drawTriangles(b.get(), pair,  // switch to b, 4 triangles
                            std::array<int, 12>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    draw(*renderer, nullptr, q);                      // switch to untextured
    renderer->drawTriangles(nullptr, unindexed, {});  // in order: one triangle
    draw(*renderer, a.get(), q);                      // switch back to a
    renderer->drawTriangles(b.get(), {}, {});         // empty: not a call
    // The totals appear when endFrame closes the frame; until then the caller sees those of the
    // last finished one, here none.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0) << "no frame has finished yet";
    {
        LogCapture log;
        // Three ways to be refused: an index one past the last vertex, an index count that is no
        // multiple of 3, and two vertices taken in order without indices. Each gives one error
        // line.
        renderer->drawTriangles(b.get(), q.vertices, std::array<int, 3>{0, 1, 4});
        renderer->drawTriangles(b.get(), q.vertices, std::array<int, 4>{0, 1, 2, 3});
        renderer->drawTriangles(b.get(), {q.vertices.data(), 2}, {});
        EXPECT_TRUE(log.sawError("index 4 is outside the 4 vertices"));
        EXPECT_TRUE(log.sawError("4 indices are not whole triangles"));
        EXPECT_EQ(log.errors.size(), 3u);
    }
    renderer->endFrame();

    const engine::RenderStats& stats = renderer->lastFrameStats();
    // The calls that count bind a, a, b, none, none, a. That makes three switches: a to b, b to
    // none, none to a. The empty call and the three refused ones name b after a was bound, yet add
    // neither a call nor a switch.
    EXPECT_EQ(stats.drawCalls, 6);
    EXPECT_EQ(stats.textureSwitches, 3);
    EXPECT_EQ(stats.triangles, 2 + 2 + 4 + 2 + 1 + 2);

    // Frames are counted on their own: ending on a and starting on b is no switch.
    renderer->beginFrame(kBlack);
    draw(*renderer, b.get(), q);
    renderer->setClipRect(Rect(0, 0, 0, 0));
    draw(*renderer, b.get(), q);  // clipped away, still submitted
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2);
    EXPECT_EQ(renderer->lastFrameStats().textureSwitches, 0);
    EXPECT_EQ(renderer->lastFrameStats().triangles, 4);
}

TEST_P(RendererStatsTest, RefusesForeignTexturesAndBadImages) {
    // The second renderer is of the same kind as the first, so a check by type alone would let its
    // texture through; the null renderer adds, for the software back end, a texture of another
    // kind.
    std::unique_ptr<Renderer> renderer = GetParam().make();
    std::unique_ptr<Renderer> other = GetParam().make();
    engine::NullRenderer null;
    ASSERT_TRUE(renderer && other);
    auto foreign = other->createTexture(solid(2, 2, kRed));
    auto fromNull = null.createTexture(solid(2, 2, kRed));
    ASSERT_TRUE(foreign && fromNull);

    LogCapture log;
    Image inconsistent = solid(2, 2, kRed);
    inconsistent.pixels.resize(3);
    // A refused image gives a null texture and a log line. Here 3 bytes stand against 2 * 2 * 4 =
    // 16; the default image after it has no pixels at all.
    EXPECT_EQ(renderer->createTexture(inconsistent), nullptr);
    EXPECT_EQ(renderer->createTexture(Image{}), nullptr);
    EXPECT_TRUE(log.sawError("holds 3 bytes instead of 16"));

    Quad q = quad(0, 0, 10, 10, kWhite);
    renderer->beginFrame(kBlack);
    draw(*renderer, foreign.get(), q);
    draw(*renderer, fromNull.get(), q);
    renderer->updateTexture(*foreign, 0, 0, solid(1, 1, kGreen));
    renderer->endFrame();
    EXPECT_TRUE(log.sawError("belongs to another renderer"));
    // Refused draws are not counted, unlike draws that are clipped away, which are.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0);
}

// A further back end joins both counting tests by an entry here. Its name ends up in the test's
// name, so it has to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    AllBackEnds, RendererStatsTest,
    ::testing::Values(BackEnd{"null", [] { return std::make_unique<engine::NullRenderer>(); }},
                      BackEnd{"software",
                              []() -> std::unique_ptr<Renderer> { return offscreen(); }}),
    [](const ::testing::TestParamInfo<BackEnd>& param) { return std::string(param.param.name); });

TEST(NullRendererTest, HasNoPixelsToRead) {
    engine::NullRenderer renderer({320, 568});
    EXPECT_EQ(renderer.outputSize(), engine::Size(320, 568));
    // A frame is finished first, so that the refusal comes from the kind of renderer and not from
    // the lack of a frame.
    renderer.beginFrame(kBlack);
    renderer.endFrame();
    Image out;
    std::string error;
    EXPECT_FALSE(renderer.readPixels(out, error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
}

}  // namespace
