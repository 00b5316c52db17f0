/*
 * Runs glyph atlas tests against a fake renderer whose textures keep their pixels in memory, so
 * the uploaded coverage can be read back. A test builds a layout, has the atlas resolve it at a
 * scale, which fills in the quads, and then compares quads, pages and counters. The atlas reacts
 * to changes made later to the renderer object, so the renderer is declared first and outlives it.
 * Quads point into the atlas's pages and go stale when the atlas starts over.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "TextTestSupport.h"

using engine::GlyphAtlas;
using engine::TextLayout;
using text_test::FakeRenderer;

namespace {

const engine::Font& font() {
    return text_test::regularFont();
}

// The layout must be built and resolved with the same font, so both steps are tied together here.
// Layout is in 50-point units, so the pixel size asked for is 50 * scale: 0.44 gives 22 px.
TextLayout resolved(GlyphAtlas& atlas, std::string_view text, float scale,
                    const engine::Font& f = font()) {
    TextLayout l = TextLayout::build(f, text);
    atlas.resolve(f, l, scale);
    return l;
}

// Counts by adding the comparison as 0 or 1; spaces and line breaks have a null letter and add
// nothing.
std::size_t letterCount(const TextLayout& l) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < l.charCount(); ++k)
        n += l.letter(k) != nullptr;
    return n;
}

struct TexelRect {
    int page, x, y, w, h;
};

// Turns texture coordinates from 0..1 back into whole texels. It rounds because a product such as
// 6.9999 would be cut to 6 by a plain cast.
TexelRect texels(const engine::GlyphQuad& q, int pageSize) {
    auto t = [&](float v) { return int(std::lround(v * float(pageSize))); };
    return {q.page, t(q.uv.origin.x), t(q.uv.origin.y), t(q.uv.size.width), t(q.uv.size.height)};
}

// Pixels are four bytes each with alpha last: in an image 128 wide, x = 2, y = 1 reads byte (128 +
// 2) * 4 + 3 = 523. There is no range check, so x and y must lie inside the image.
std::uint8_t alphaAt(const engine::Image& image, int x, int y) {
    return image.pixels[std::size_t((y * image.width + x) * 4 + 3)];
}

}  // namespace

TEST(GlyphAtlasTest, EachGlyphIsRasterisedOncePerFontAndPixelSize) {
    FakeRenderer renderer;
    GlyphAtlas atlas(renderer);
    const std::string text = "こんにちは、世界。\nhello world";
    const std::uint64_t distinct = 16;  // こんにちは、世界。 and h e l o w r d; no spaces

    TextLayout first = resolved(atlas, text, 0.44f);  // 22 px
    EXPECT_EQ(atlas.rasterizationCount(), distinct);
    EXPECT_EQ(first.quadCount(), letterCount(first));

    // The steps share one atlas and depend on their order: the running total goes 16, 16, 16, 16,
    // 32, 48, 64. The last step appends "world", whose letters are already in the text, so it
    // still adds only 16.
    struct Step {
        const char* what;
        std::string text;
        float scale;
        const engine::Font* font;
        std::uint64_t added;
    } steps[] = {
        {"same text again", text, 0.44f, &font(), 0},
        {"a part of it", "hello、世界", 0.44f, &font(), 0},
        {"a scale in the same bucket", text, 0.43f, &font(), 0},
        {"twice the pixel size", text, 0.88f, &font(), distinct},
        {"the bold font", text, 0.44f, &text_test::boldFont(), distinct},
        {"the bold font at twice the size", text + "world", 0.88f, &text_test::boldFont(),
         distinct},
    };
    std::uint64_t expected = distinct;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        TextLayout l = resolved(atlas, s.text, s.scale, *s.font);
        expected += s.added;
        EXPECT_EQ(atlas.rasterizationCount(), expected);
        EXPECT_EQ(atlas.glyphCount(), expected);
        EXPECT_EQ(l.quadCount(), letterCount(l));
    }
    // A negative page marks a character with nothing to draw, so it has to agree with the letter
    // flag.
    for (const auto& c : first.chars) {
        EXPECT_EQ(c.quad.page >= 0, c.letter) << "U+" << std::hex << unsigned(c.codepoint);
    }
}

TEST(GlyphAtlasTest, QuadsShowTheUploadedCoverageOnTheBaseline) {
    FakeRenderer renderer;
    GlyphAtlas atlas(renderer);
    const float scale = 1.0f;  // rasterised at 52 px for 50 points
    // A texel covers 50/52, about 0.96 points. Without this factor the glyphs would show some 4%
    // too large.
    const float pointsPerTexel = 50.0f / 52.0f;
    TextLayout l = resolved(atlas, "Agあ。j", scale);
    ASSERT_EQ(atlas.pageCount(), 1);
    // The cast holds only because the atlas's textures are created by the fake renderer.
    auto* texture = static_cast<FakeRenderer::FakeTexture*>(atlas.pageTexture(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->updates, 5);

    std::vector<TexelRect> slots;
    for (const auto& c : l.chars) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(c.codepoint));
        ASSERT_EQ(c.quad.page, 0);
        TexelRect t = texels(c.quad, atlas.pageSize());
        EXPECT_NEAR(c.quad.rect.size.width, float(t.w) * pointsPerTexel, 1e-3);
        EXPECT_NEAR(c.quad.rect.size.height, float(t.h) * pointsPerTexel, 1e-3);
        // A transparent border around ink.
        int inked = 0;
        for (int y = t.y; y < t.y + t.h; ++y) {
            for (int x = t.x; x < t.x + t.w; ++x) {
                // The outermost ring of the slot must be empty, so that blending with neighbouring
                // texels at the quad's edge does not cut the ink off hard.
                bool border = x == t.x || y == t.y || x == t.x + t.w - 1 || y == t.y + t.h - 1;
                std::uint8_t a = alphaAt(texture->pixels, x, y);
                if (border) {
                    EXPECT_EQ(a, 0) << x << "," << y;
                }
                inked += a > 0;
            }
        }
        // A blank slot would pass the border check, so some ink is required too.
        EXPECT_GT(inked, 10);
        // Near its pen position: within the advance, give or take a side bearing.
        EXPECT_GT(c.quad.rect.getMinX(), c.x - 5);
        EXPECT_LT(c.quad.rect.getMaxX(), c.x + c.advance + 5);
        for (const TexelRect& other : slots) {
            // Two slots are apart when one ends at or before the start of the other on either
            // axis; touching edges are fine. Comparing without the page works because all quads
            // are on page 0.
            bool apart = t.x + t.w <= other.x || other.x + other.w <= t.x || t.y + t.h <= other.y ||
                         other.y + other.h <= t.y;
            EXPECT_TRUE(apart) << "glyph slots overlap";
        }
        slots.push_back(t);
    }
    // The quad includes the one-texel border, so the ink of 'A' begins one texel above the quad's
    // lower edge. Y grows upwards.
    const float border = pointsPerTexel;
    const auto& A = l.chars[0].quad.rect;
    const auto& g = l.chars[1].quad.rect;
    const float baseline = l.chars[0].baseline;
    EXPECT_NEAR(A.getMinY() + border, baseline, 1.5f) << "'A' stands on the baseline";
    EXPECT_LT(g.getMinY(), baseline - 8) << "'g' descends";
    EXPECT_GT(A.getMaxY(), baseline + 30) << "a capital is tall";
    const auto& maru = l.chars[3].quad.rect;  // "。" sits low in the left of its em
    EXPECT_LT(maru.getMaxY(), baseline + 20);
    EXPECT_LT(maru.getMaxX(), l.chars[3].x + 25);
    EXPECT_LT(l.chars[4].quad.rect.getMinX(), l.chars[4].x - 2) << "'j' reaches left of its pen";
}

TEST(GlyphAtlasTest, FullPagesStartNewOnesAndALostRendererStartsThemOver) {
    FakeRenderer renderer;
    GlyphAtlas atlas(renderer, 128);
    // The 26 characters are all different; a repeated one would share its slot and fail the check
    // for distinct positions below.
    const std::string text = "東西南北春夏秋冬上下左右前後内外山川海空花鳥風月雨雪";
    TextLayout l = resolved(atlas, text, 1.0f);
    ASSERT_GT(atlas.pageCount(), 3);
    EXPECT_EQ(renderer.created, std::uint64_t(atlas.pageCount()));

    std::set<std::tuple<int, int, int>> placed;
    for (const auto& c : l.chars) {
        ASSERT_GE(c.quad.page, 0);
        ASSERT_LT(c.quad.page, atlas.pageCount());
        EXPECT_GE(c.quad.uv.getMinX(), 0);
        EXPECT_GE(c.quad.uv.getMinY(), 0);
        EXPECT_LE(c.quad.uv.getMaxX(), 1);
        EXPECT_LE(c.quad.uv.getMaxY(), 1);
        TexelRect t = texels(c.quad, 128);
        EXPECT_TRUE(placed.insert({t.page, t.x, t.y}).second) << "one slot per glyph";
    }
    // Copies of the pixels, taken now because starting over drops the pages.
    std::vector<engine::Image> pages;
    for (int p = 0; p < atlas.pageCount(); ++p)
        pages.push_back(static_cast<FakeRenderer::FakeTexture*>(atlas.pageTexture(p))->pixels);

    // Nothing lost: the atlas stays as it is.
    const std::uint64_t generation = atlas.generation();
    EXPECT_FALSE(atlas.startOverIfLost());
    EXPECT_EQ(atlas.generation(), generation);

    // The renderer lost its textures: pages and glyphs go, and the same text resolved
    // again rasterises every glyph anew into pages equal to the lost ones.
    ++renderer.resets;
    const std::uint64_t count = atlas.rasterizationCount();
    EXPECT_TRUE(atlas.startOverIfLost());
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_EQ(atlas.pageCount(), 0);
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_FALSE(atlas.startOverIfLost()) << "one reset starts over once";
    TextLayout again = resolved(atlas, text, 1.0f);
    // The rasterisation count runs on through a reset, unlike the glyph count, so the second pass
    // adds as many as the first.
    EXPECT_EQ(atlas.rasterizationCount() - count, count);
    ASSERT_EQ(atlas.pageCount(), int(pages.size()));
    for (int p = 0; p < atlas.pageCount(); ++p) {
        auto* texture = static_cast<FakeRenderer::FakeTexture*>(atlas.pageTexture(p));
        // Equal pixels need equal placement as well: the same text in the same order must fill the
        // same slots.
        EXPECT_EQ(texture->pixels.pixels, pages[std::size_t(p)].pixels) << "page " << p;
    }
    EXPECT_EQ(renderer.created, 2 * pages.size());
}

TEST(GlyphAtlasTest, PixelSizesRoundUpToBuckets) {
    // Sizes below 8 are raised to 8 and sizes above 256 are held at 256. 24.0001 stays at 24, so a
    // small float error does not push a size into the next bucket.
    struct Case {
        float pixels;
        int bucket;
    } cases[] = {{0, 8},     {3, 8},     {8, 8},      {8.5f, 9},      {15, 15}, {16, 16},
                 {17, 18},   {22, 22},   {22.5f, 24}, {24.0001f, 24}, {33, 36}, {50, 52},
                 {100, 104}, {129, 144}, {255, 256},  {1000, 256}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphAtlas::pixelSizeBucket(c.pixels), c.bucket) << c.pixels;
    }
    // Never smaller than asked and at most an eighth larger, over the whole range.
    int previous = 0;
    std::set<int> buckets;
    for (float px = 8; px <= 256; px += 0.25f) {
        int b = GlyphAtlas::pixelSizeBucket(px);
        EXPECT_GE(float(b), px);
        EXPECT_LE(float(b), px * 1.125f + 1e-3f) << px;
        EXPECT_GE(b, previous);
        previous = b;
        buckets.insert(b);
    }
    // Steps of 1 px up to 16 give 9 buckets, and 8 more for each doubling up to 256 give 9 + 4 * 8
    // = 41.
    EXPECT_LE(buckets.size(), 41u);
}

TEST(GlyphAtlasTest, ADoubledDashIsDrawnAsOneUnbrokenBar) {
    FakeRenderer renderer;
    GlyphAtlas atlas(renderer, 512);
    for (const char* text : {"あ――い", "あ——い", "あ──い"}) {
        SCOPED_TRACE(text);
        TextLayout l = resolved(atlas, text, 1.0f);
        ASSERT_EQ(l.charCount(), 4u);
        const engine::LaidOutChar& first = l.chars[1];
        const engine::LaidOutChar& second = l.chars[2];
        ASSERT_GE(first.quad.page, 0);
        ASSERT_GE(second.quad.page, 0);
        // Each dash's quad spans its whole advance, so the two meet.
        EXPECT_FLOAT_EQ(first.quad.rect.origin.x, first.x);
        EXPECT_FLOAT_EQ(first.quad.rect.size.width, first.advance);
        EXPECT_FLOAT_EQ(first.quad.rect.getMaxX(), second.quad.rect.origin.x);
        EXPECT_FLOAT_EQ(second.quad.rect.size.width, second.advance);
    }
    // A single dash keeps its own look.
    TextLayout single = resolved(atlas, "あ―い", 1.0f);
    // The atlas already holds the joined form of this dash, so the single one must not be served
    // from that entry.
    EXPECT_LT(single.chars[1].quad.rect.size.width, single.chars[1].advance);
}
