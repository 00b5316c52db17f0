/*
 * Checks sprites from two sides: the quads they hand to a renderer, and the pixels that reach the
 * output. A test first picks its renderer with useRecorder() or useSoftware(), then runs a scene,
 * adds sprites and calls drawFrame(). After that it reads either recorder->draws, which
 * beginFrame() empties so that it holds the latest frame alone, or lastFrame(). Pictures come from
 * files written to the fixture's temporary folder or, for the atlas frame, from an image put
 * straight into the texture cache.
 */
#include "engine/scene/Sprite.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// The corners of a recorded quad in output pixels, and the texture coordinates at its
// top-left and bottom-right corners.
struct QuadSeen {
    // Rows count downward in the output, so top is the smaller y and bottom the larger.
    float left, right, top, bottom;
    Vec2 uvTopLeft, uvBottomRight;
};

// Takes the extremes of the four vertices first, then looks for the vertices lying exactly on two
// of those corners, so the result doesn't depend on vertex order. It returns a value, which rules
// out gtest's ASSERT macros; a wrong vertex count is reported and the function still goes on. With
// no vertices the 1e9 starting values come back.
QuadSeen seen(const RecordingRenderer::Draw& draw) {
    EXPECT_EQ(draw.vertices.size(), 4u);
    EXPECT_EQ(draw.indices.size(), 6u);
    QuadSeen q{1e9f, -1e9f, 1e9f, -1e9f, {}, {}};
    for (const Vertex& v : draw.vertices) {
        q.left = std::min(q.left, v.x), q.right = std::max(q.right, v.x);
        q.top = std::min(q.top, v.y), q.bottom = std::max(q.bottom, v.y);
    }
    // Exact float comparison works here because the extremes were copied from these same vertices.
    // It needs an axis-aligned quad: on a rotated one no vertex need match, and the coordinates
    // would stay at their defaults.
    for (const Vertex& v : draw.vertices) {
        if (v.x == q.left && v.y == q.top)
            q.uvTopLeft = Vec2(v.u, v.v);
        if (v.x == q.right && v.y == q.bottom)
            q.uvBottomRight = Vec2(v.u, v.v);
    }
    return q;
}

class SpriteTest : public SpriteFixture {};

}  // namespace

// The frame's offset of (3, 5) counts from the top-left of the 30 x 24 picture, while node
// coordinates count upward. The stored rectangle's lower edge is therefore at 24 - 5 - 10 = 9.
TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalSizeAndDrawsWhereThePixelsWere) {
    RecordingRenderer* recorder = useRecorder();
    auto page = TextureCache::getInstance().addImage(solidImage(64, 32, kRed), "page");
    // 20 x 10 stored pixels at (4, 2) of the page, from (3, 5) of a 30 x 24 picture.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(page, Rect(4, 2, 20, 10), Vec2(3, 5), Size(30, 24)), "hero.png");

    struct Case {
        bool flipX, flipY;
        // Unflipped, left is 100 - 15 + 3 = 88 and the upper edge is 200 - 12 + 19 = 207 points
        // up, so top is 1136 - 207. Flipping x moves the rectangle to 30 - 23 = 7, giving 92;
        // flipping y moves it to 5..15, giving 193..203. The margins are unequal, so a flip has to
        // shift the quad as well as swap its texture coordinates.
        float left, right, top, bottom;  // output pixels, y down from 1136
        Vec2 uvTopLeft, uvBottomRight;
    };
    // The node's origin is at (100, 200) - (15, 12); the stored rectangle sits at
    // (3, 9)-(23, 19) of the content, mirrored within 30 x 24 when flipped.
    const Case cases[] = {
        {false,
         false,
         88,
         108,
         1136 - 207,
         1136 - 197,
         {4 / 64.f, 2 / 32.f},
         {24 / 64.f, 12 / 32.f}},
        {true,
         false,
         92,
         112,
         1136 - 207,
         1136 - 197,
         {24 / 64.f, 2 / 32.f},
         {4 / 64.f, 12 / 32.f}},
        {false,
         true,
         88,
         108,
         1136 - 203,
         1136 - 193,
         {4 / 64.f, 12 / 32.f},
         {24 / 64.f, 2 / 32.f}},
    };
    Scene* scene = runScene();
    Sprite* sprite = scene->addChild(Sprite::createWithSpriteFrameName("hero.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 24));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        ASSERT_EQ(recorder->draws.size(), 1u);
        // Compares addresses: the frame has to draw from the page texture itself. The local page
        // pointer keeps that texture alive for the comparison.
        EXPECT_EQ(recorder->draws[0].texture, page.get());
        const QuadSeen q = seen(recorder->draws[0]);
        EXPECT_FLOAT_EQ(q.left, c.left);
        EXPECT_FLOAT_EQ(q.right, c.right);
        EXPECT_FLOAT_EQ(q.top, c.top);
        EXPECT_FLOAT_EQ(q.bottom, c.bottom);
        EXPECT_FLOAT_EQ(q.uvTopLeft.x, c.uvTopLeft.x);
        EXPECT_FLOAT_EQ(q.uvTopLeft.y, c.uvTopLeft.y);
        EXPECT_FLOAT_EQ(q.uvBottomRight.x, c.uvBottomRight.x);
        EXPECT_FLOAT_EQ(q.uvBottomRight.y, c.uvBottomRight.y);
    }
}

TEST_F(SpriteTest, PictureFileTextureRectAndTint) {
    RecordingRenderer* recorder = useRecorder();
    writeImage("pic.png", solidImage(32, 16, kWhite));
    Scene* scene = runScene();
    Sprite* sprite = scene->addChild(Sprite::create("pic.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 32, 16));

    // Choosing a part of the texture also resizes the sprite to that part. The coordinates still
    // divide by the whole 32 x 16 picture, so x runs from 8/32 to 16/32 and y from 4/16 to 12/16.
    sprite->setTextureRect(Rect(8, 4, 8, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setColor(Color3B{255, 128, 0});
    sprite->setOpacity(128);
    drawFrame();
    ASSERT_EQ(recorder->draws.size(), 1u);
    const QuadSeen q = seen(recorder->draws[0]);
    // The sprite was given no position, so its width is compared instead of its absolute edges.
    EXPECT_FLOAT_EQ(q.right - q.left, 8);
    EXPECT_FLOAT_EQ(q.uvTopLeft.x, 8 / 32.f);
    EXPECT_FLOAT_EQ(q.uvTopLeft.y, 4 / 16.f);
    EXPECT_FLOAT_EQ(q.uvBottomRight.x, 16 / 32.f);
    EXPECT_FLOAT_EQ(q.uvBottomRight.y, 12 / 16.f);
    // Tint goes into the colour channels and opacity into alpha alone: red stays 255 at opacity
    // 128, not scaled down to 128.
    EXPECT_EQ(recorder->draws[0].vertices[0].color, Color4B(255, 128, 0, 128));
}

// A photo is read as far as its header like an atlas page: decoded by its first draw,
// with no copy of its pixels kept, and read again from its file once released.
TEST_F(SpriteTest, AJpegPictureIsDecodedWhenDrawnAndAgainOnceReleased) {
    ASSERT_NE(useSoftware(64, 64), nullptr);
    Image red = solidImage(32, 32, Color4B(255, 0, 0, 255));
    // The surface uses red's pixel buffer without copying it, so red has to outlive the surface.
    // The pitch is 32 pixels of 4 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(red.pixels.data(), 32, 32, 32, 32 * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SaveJPG(surface, path("photo.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);

    TextureCache& textures = TextureCache::getInstance();
    // The cache is shared by the whole process, so loads are counted relative to this value
    // instead of from zero.
    const std::uint64_t before = textures.getLoadCount();
    Scene* scene = runScene();
    Sprite* photo = scene->addChild(Sprite::create("photo.jpg"));
    photo->setPosition(32, 32);
    EXPECT_EQ(photo->getContentSize(), Size(32, 32)) << "the size comes from the header";
    // Creating the sprite and asking for its size must not count as a load; the first draw below
    // does.
    EXPECT_EQ(textures.getLoadCount(), before);
    drawFrame();
    EXPECT_EQ(textures.getLoadCount(), before + 1);
    // One flat colour keeps JPEG loss small enough for pixelNear's tolerance, and (32, 32) is the
    // middle of the 64 x 64 output.
    EXPECT_TRUE(pixelNear(lastFrame(), 32, 32, Color4B(255, 0, 0, 255)));
    EXPECT_EQ(textures.residentBytes(), 32u * 32u * 4u);

    // With a budget of zero, any resident texture is over it, which leaves recent drawing as the
    // one thing that can hold the photo back. The first sweep still sees the draw made before the
    // photo was hidden and keeps it; the second finds no draw since the first and releases it.
    textures.setResidentBudget(0);
    photo->setVisible(false);
    drawFrame();
    EXPECT_EQ(textures.releaseUndrawn(), 0u) << "drawn since the last sweep";
    drawFrame();
    EXPECT_EQ(textures.releaseUndrawn(), 1u);
    EXPECT_EQ(textures.residentBytes(), 0u);
    photo->setVisible(true);
    drawFrame();
    EXPECT_EQ(textures.getLoadCount(), before + 2) << "read again from its file";
    EXPECT_TRUE(pixelNear(lastFrame(), 32, 32, Color4B(255, 0, 0, 255)));
    // The budget belongs to the shared cache and TearDown() doesn't restore it, so later tests
    // would inherit zero. The checks since it was changed are EXPECTs, so a failed one doesn't
    // skip this line.
    textures.setResidentBudget(TextureCache::kDefaultResidentBudget);
    // The streamed message is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
}

TEST_F(SpriteTest, MissingOrCorruptPicturesDrawNothing) {
    RecordingRenderer* recorder = useRecorder();
    writeText("corrupt.png", "this is not a picture");
    writeImage("good.png", solidImage(4, 4, kWhite));
    Scene* scene = runScene();

    Sprite* missing = scene->addChild(Sprite::create("missing.png"));
    // A second sprite with the same missing name, there to show that the error isn't repeated.
    scene->addChild(Sprite::create("missing.png"));
    Sprite* corrupt = scene->addChild(Sprite::create("corrupt.png"));
    Sprite* noFrame = scene->addChild(Sprite::createWithSpriteFrameName("ghost.png"));
    for (Sprite* s : {missing, corrupt, noFrame}) {
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
    }
    int missingErrors = 0;
    for (const std::string& line : log->errors) {
        // The comparison gives 0 or 1, so the sum counts the matching lines.
        missingErrors += line.find("missing.png: picture not found") != std::string::npos;
    }
    EXPECT_EQ(missingErrors, 1) << "reported once, not once per sprite";
    EXPECT_TRUE(log->sawError(path("corrupt.png") + ": cannot decode"));
    EXPECT_TRUE(log->saw("ghost.png"));

    // A sprite that loses its picture keeps its size and shows nothing.
    Sprite* good = scene->addChild(Sprite::create("good.png"));
    EXPECT_FALSE(good->setTexture("missing.png"));
    EXPECT_EQ(good->getContentSize(), Size(4, 4));
    drawFrame();
    // Five sprites are in the scene by now, and not one may produce a draw, including the one that
    // kept its 4 x 4 size.
    EXPECT_TRUE(recorder->draws.empty());
}

TEST_F(SpriteTest, PixelsLandUprightAndMirrorWhenFlipped) {
    ASSERT_NE(useSoftware(32, 32), nullptr);
    Image picture = solidImage(16, 16, kRed);  // quadrants: red, green / blue, white
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 7 are the upper half, as image rows count from the top; columns 0 to 7 are
            // the left half.
            setPixel(picture, x, y, y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite));
        }
    }
    writeImage("quadrants.png", picture);
    Scene* scene = runScene();
    Sprite* sprite = scene->addChild(Sprite::create("quadrants.png"));
    sprite->setPosition(16, 16);  // covers pixels 8..24

    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flipping x swaps the left and right columns of the expected colours, flipping y the upper
    // and lower rows. Four different colours make a wrong axis or an upside-down picture show up.
    const Case cases[] = {{false, false, kRed, kGreen, kBlue, kWhite},
                          {true, false, kGreen, kRed, kWhite, kBlue},
                          {false, true, kBlue, kWhite, kRed, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        const Image out = lastFrame();
        ASSERT_FALSE(out.empty());
        // The quadrants meet at 16, so 11 and 20 lie well inside them, clear of the edges. Pixels
        // 4 and 27 fall outside 8..24 and show the clear colour.
        EXPECT_TRUE(pixelNear(out, 11, 11, c.topLeft));
        EXPECT_TRUE(pixelNear(out, 20, 11, c.topRight));
        EXPECT_TRUE(pixelNear(out, 11, 20, c.bottomLeft));
        EXPECT_TRUE(pixelNear(out, 20, 20, c.bottomRight));
        EXPECT_TRUE(pixelNear(out, 4, 4, kBlack));
        EXPECT_TRUE(pixelNear(out, 27, 27, kBlack));
    }
}
