/*
 * Turns characters into textured quads by packing rasterised glyphs into shelves on square pages.
 * resolve() picks one pixel size for a whole layout, asks glyph() for each letter and converts the
 * texel slot it gets back into font points and 0..1 texture coordinates. On a cache miss glyph()
 * rasterises, finds room through allocate() and uploads the pixels. Cached glyphs refer to pages
 * by index, so pages and glyphs are only ever dropped together, in startOverIfLost(), which also
 * changes the generation.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

constexpr const char* kTag = "GlyphAtlas";
constexpr int kBorder = 1;

// Packs the three parts into separate bit ranges: the code point in bits 0 to 20, the size from
// bit 21, the font id from bit 32. Sizes stop at 256, which needs 9 bits, so they end at bit 29
// and cannot reach the id. Raising kMaxPixelSize to 2048 or more would break that.
std::uint64_t glyphKey(const Font& font, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(font.id()) << 32) |
           (static_cast<std::uint64_t>(pixelSize) << 21) | (codepoint & 0x1FFFFF);
}

Image blankImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // Transparent texels are white too, so linear filtering at a glyph's edge blends only
        // alpha and brings in no dark fringe.
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
        image.pixels[i + 3] = 0;
    }
    return image;
}

// The counter is shared by every atlas, which is what makes generations differ between them. It
// starts at 1, so 0 is free to mean "not resolved yet". Relaxed order is enough because only
// uniqueness matters.
std::uint64_t nextGeneration() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

GlyphAtlas::GlyphAtlas(Renderer& renderer, int pageSize)
    : renderer_(renderer),
      pageSize_(std::max(pageSize, 16)),
      generation_(nextGeneration()),
      resetsSeen_(renderer.resetCount()) {}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::pixelSizeBucket(float pixelSize) {
    // A hair below a whole size counts as that size (24.0001 from 0.48 * 50 is 24).
    if (!(pixelSize > kMinPixelSize))
        return kMinPixelSize;
    if (pixelSize >= kMaxPixelSize)
        return kMaxPixelSize;
    int n = static_cast<int>(std::ceil(pixelSize - 1e-3f));
    int step = 1;
    while ((16 * step) <= n)
        step *= 2;  // n in [8 * step, 16 * step)
    // Rounds up to a multiple of step: 33 gives step 4 and (33 + 3) / 4 * 4 = 36, while 32 stays
    // 32. A bucket maps to itself, so resolve() can pass one back through glyph().
    return std::min(kMaxPixelSize, (n + step - 1) / step * step);
}

Texture* GlyphAtlas::pageTexture(int page) const {
    if (page < 0 || page >= pageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(page)]->texture.get();
}

void GlyphAtlas::addPage() {
    auto page = std::make_unique<Page>();
    page->texture = renderer_.createReloadableTexture(blankImage(pageSize_, pageSize_));
    if (!page->texture) {
        logError(kTag, "the renderer made no %dx%d texture for glyph page %d", pageSize_, pageSize_,
                 pageCount());
    }
    // The page is added even without a texture, because allocate() goes straight on to use
    // pages_.back(). Glyphs placed there keep their slots but upload nothing.
    pages_.push_back(std::move(page));
}

// Writes x and y only on success. Shelves fill left to right and never give space back.
bool GlyphAtlas::allocateOn(Page& page, int width, int height, int& x, int& y) {
    // The shelf that wastes the least height; a glyph much shorter than every shelf
    // with room starts a shelf of its own while the page has height left.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height < height || shelf.x + width > pageSize_)
            continue;
        if (!best || shelf.height < best->height)
            best = &shelf;
    }
    bool fresh = page.nextShelfY + height <= pageSize_;
    // For a height of 10 the limit is 10 + 5 + 2 = 17, so a shelf of 18 is passed over while a new
    // one still fits below.
    if (!best || (fresh && best->height > height + height / 2 + 2)) {
        if (!fresh)
            return false;
        page.shelves.push_back(Shelf{page.nextShelfY, height, 0});
        page.nextShelfY += height;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

bool GlyphAtlas::allocate(int width, int height, int& page, int& x, int& y) {
    // Must come before addPage(): an oversized glyph would otherwise add a useless page on each
    // attempt. Past this check, an empty page is sure to have room.
    if (width > pageSize_ || height > pageSize_)
        return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (allocateOn(*pages_[i], width, height, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    addPage();
    page = pageCount() - 1;
    return allocateOn(*pages_.back(), width, height, x, y);
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const Font& font, float pixelSize, char32_t codepoint) {
    const int size = pixelSizeBucket(pixelSize);
    const std::uint64_t key = glyphKey(font, size, codepoint);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;

    // The entry is stored before rasterising, with page -1, so a failed or inkless glyph is
    // remembered and not tried again until the atlas starts over. The reference survives later
    // insertions, since unordered_map does not move its elements, but not startOverIfLost().
    Glyph& entry = glyphs_[key];
    entry.pixelSize = size;
    ++rasterizations_;
    GlyphBitmap bitmap;
    std::string error;
    if (!font.rasterize(codepoint, size, bitmap, error)) {
        logWarning(kTag, "U+%04X at %d px: %s", static_cast<unsigned>(codepoint), size,
                   error.c_str());
        return entry;
    }
    if (bitmap.empty())
        return entry;

    const int width = bitmap.width + 2 * kBorder, height = bitmap.height + 2 * kBorder;
    int page = -1, x = 0, y = 0;
    if (!allocate(width, height, page, x, y)) {
        logWarning(kTag, "U+%04X at %d px: %dx%d texels do not fit a %d-texel page",
                   static_cast<unsigned>(codepoint), size, width, height, pageSize_);
        return entry;
    }
    Image slot = blankImage(width, height);
    for (int row = 0; row < bitmap.height; ++row) {
        for (int col = 0; col < bitmap.width; ++col) {
            // Skips the border row and column, then adds 3 to reach the alpha byte of the RGBA
            // texel.
            std::size_t to =
                (static_cast<std::size_t>(row + kBorder) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(col + kBorder)) *
                    4 +
                3;
            slot.pixels[to] =
                bitmap
                    .alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                           static_cast<std::size_t>(col)];
        }
    }
    Page& target = *pages_[static_cast<std::size_t>(page)];
    if (target.texture)
        renderer_.updateTexture(*target.texture, x, y, slot);

    entry.page = page;
    entry.x = x;
    entry.y = y;
    entry.width = width;
    entry.height = height;
    // Moves the offsets out to the slot's corner: a bitmap at left 2, top 12 is stored as left 1,
    // top 13, so the ink stays in place.
    entry.left = bitmap.left - kBorder;
    entry.top = bitmap.top + kBorder;
    return entry;
}

namespace {

// Dashes that Japanese text doubles ("――", "——", "──") to make one long dash.
bool isJoinedDash(char32_t cp) {
    return cp == U'\u2015' || cp == U'\u2014' || cp == U'\u2500';
}

}  // namespace

void GlyphAtlas::joinDashRuns(TextLayout& layout) {
    // A face draws each dash with space on both sides, so two in a row show as two
    // dashes. Inside a run on one line each dash is drawn from the middle of its glyph,
    // stretched over its whole advance: the run becomes one unbroken bar.
    const std::size_t n = layout.chars.size();
    for (std::size_t i = 0; i < n; ++i) {
        LaidOutChar& c = layout.chars[i];
        if (!isJoinedDash(c.codepoint) || c.quad.page < 0)
            continue;
        const auto sameRun = [&](std::size_t k) {
            return k < n && layout.chars[k].codepoint == c.codepoint &&
                   layout.chars[k].line == c.line;
        };
        if (!(i > 0 && sameRun(i - 1)) && !sameRun(i + 1))
            continue;
        // Keeps the middle half: a slot 52 texels wide is sampled from texel 13 to 39. This edits
        // the quad in place, so a second call without a fresh resolve() would narrow it again.
        c.quad.uv.origin.x += c.quad.uv.size.width * 0.25f;
        c.quad.uv.size.width *= 0.5f;
        c.quad.rect.origin.x = c.x;
        c.quad.rect.size.width = c.advance;
    }
}

void GlyphAtlas::resolve(const Font& font, TextLayout& layout, float scale) {
    const float nominal = font.nominalSize();
    const int size = pixelSizeBucket(nominal * scale);
    const float pointsPerTexel = nominal / static_cast<float>(size);
    const float texel = 1.0f / static_cast<float>(pageSize_);
    for (LaidOutChar& c : layout.chars) {
        // Clears what an earlier resolve left, so skipped characters end with page -1.
        c.quad = GlyphQuad{};
        if (!c.letter)
            continue;
        const Glyph& g = glyph(font, static_cast<float>(size), c.codepoint);
        if (g.page < 0)
            continue;
        const float w = static_cast<float>(g.width) * pointsPerTexel;
        const float h = static_cast<float>(g.height) * pointsPerTexel;
        const float left = c.x + static_cast<float>(g.left) * pointsPerTexel;
        const float top = c.baseline + static_cast<float>(g.top) * pointsPerTexel;
        // Layout y points up, so the rect's origin is its bottom edge, while the uv origin below
        // is the slot's top-left.
        c.quad.rect = Rect(left, top - h, w, h);
        c.quad.uv = Rect(static_cast<float>(g.x) * texel, static_cast<float>(g.y) * texel,
                         static_cast<float>(g.width) * texel, static_cast<float>(g.height) * texel);
        c.quad.page = g.page;
    }
    joinDashRuns(layout);
}

bool GlyphAtlas::startOverIfLost() {
    const std::uint64_t resets = renderer_.resetCount();
    if (resets == resetsSeen_)
        return false;
    resetsSeen_ = resets;
    // Logged before the clearing below, which would turn both counts to zero.
    logInfo(kTag, "the renderer lost its textures: %d glyph pages and %zu glyphs start over",
            pageCount(), glyphs_.size());
    pages_.clear();
    glyphs_.clear();
    generation_ = nextGeneration();
    return true;
}

}  // namespace engine
