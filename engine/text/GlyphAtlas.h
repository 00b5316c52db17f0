#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class Font;
struct TextLayout;

// Glyphs of every font, rasterised once each into shared texture pages.
//
// A glyph is rasterised at the pixel size it is drawn at, so text stays crisp at any
// label size and window scale: resolve() takes the effective scale (label scale ×
// window scale, i.e. output pixels per font point) and rasterises at
// nominal size × scale pixels per em, rounded up to a bucket (pixelSizeBucket) so that
// a label whose scale animates does not fill the atlas with near-identical copies.
// Each (font, bucket, character) is rasterised at most once; later layouts only look
// it up, whatever text they are part of.
//
// Pages are square RGBA textures of white pixels whose alpha is the coverage, so the
// vertex colour tints them. A full page is left as it is and a new one is started.
// Every glyph keeps a transparent one-texel border, so linear filtering never picks
// up a neighbour. A page's pixels live only in its texture: no copy is kept in main
// memory (on a software GL driver the texture itself is main memory already). When the
// renderer loses its textures (Renderer::resetCount moves on), startOverIfLost drops
// every page and glyph, and generation() moves on so that labels resolve their text
// again, which rasterises the glyphs they show anew.
//
// Main thread only, like the renderer it fills.
class GlyphAtlas {
  public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kMinPixelSize = 8;
    static constexpr int kMaxPixelSize = 256;

    // A glyph's place in the atlas, in texels of its page. The slot includes the
    // one-texel border on every side.
    struct Glyph {
        int page = -1;  // -1: the glyph has no ink (or could not be rasterised)
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0;  // texels from the pen position to the slot's left edge
        int top = 0;   // texels from the baseline up to the slot's top edge
        int pixelSize = 0;
    };

    explicit GlyphAtlas(Renderer& renderer, int pageSize = kDefaultPageSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The pixel size glyphs are rasterised at for text drawn at pixelSize pixels per
    // em: rounded up to four significant binary digits (8, 9, ..., 16, 18, ..., 32,
    // 36, ..., 64, 72, ...), so never more than 1/8 larger, and clamped to
    // kMinPixelSize..kMaxPixelSize.
    static int pixelSizeBucket(float pixelSize);

    // Sets the quad of every letter of a layout made with this font, for drawing at
    // scale output pixels per font point. Non-letters and glyphs without ink get
    // page -1. The layout's positions do not change.
    void resolve(const Font& font, TextLayout& layout, float scale);
    // Runs of a doubled dash ("――") drawn as one unbroken bar (after resolving).
    static void joinDashRuns(TextLayout& layout);

    // One glyph for text drawn at pixelSize pixels per em (rasterised at its bucket's
    // size on first use).
    const Glyph& glyph(const Font& font, float pixelSize, char32_t codepoint);

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // nullptr when the renderer could not make the texture.
    Texture* pageTexture(int page) const;

    // Glyphs rasterised since the atlas was made: grows only when a layout needs a
    // glyph at a pixel size it has not had before.
    std::uint64_t rasterizationCount() const { return rasterizations_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    // Changes whenever the atlas starts over, and differs between atlases: a layout
    // resolved at another generation must be resolved again.
    std::uint64_t generation() const { return generation_; }
    // Drops every page and glyph if the renderer lost its textures since they were
    // made; returns whether it did. Call it between frames or before the first quad of
    // a frame is queued, since it frees the page textures.
    bool startOverIfLost();

  private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    bool allocate(int width, int height, int& page, int& x, int& y);
    bool allocateOn(Page& page, int width, int height, int& x, int& y);
    void addPage();

    Renderer& renderer_;
    int pageSize_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t rasterizations_ = 0;
    std::uint64_t generation_;
    std::uint64_t resetsSeen_;
};

}  // namespace engine
