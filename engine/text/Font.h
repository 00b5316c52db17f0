#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

struct _TTF_Font;

namespace engine {

// What a font descriptor (the game's "res/font.fnt", "res/font_bold.fnt") says: a
// property list whose root dictionary holds
//   family     string, required: the face's family name, e.g. "Noto Sans CJK JP"
//   style      string, optional: the face's style name, e.g. "Bold" ("" accepts any)
//   files      array of strings, required: face files to try in order; a relative
//              path is looked up through FileUtils, an absolute one as it stands
//   faceIndex  integer, optional (0): where in a collection (.ttc) the face is
//              expected; the family and style decide, the index is tried first
//   size       number, optional (50): the nominal size in points; every metric of
//              the font is given in points of this size
struct FontDescriptor {
    std::string family;
    std::string style;
    std::vector<std::string> files;
    int faceIndex = 0;
    int size = 50;

    static constexpr int kMaxSize = 1000;

    // Reads a descriptor from its dictionary; on failure sets why (without a file name).
    static bool fromValueMap(const ValueMap& map, FontDescriptor& out, std::string& why);
};

// Coverage of one glyph at one pixel size.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // pixels from the pen position to the first column (negative: left of it)
    int top = 0;   // pixels from the baseline up to the first row
    std::vector<std::uint8_t> alpha;  // width * height coverage values, rows top to bottom

    bool empty() const { return width <= 0 || height <= 0; }
};

// A face opened from a descriptor. Metrics are those of the face at its nominal size
// (50 points for the game's fonts; one point is one pixel at that size) and are the
// same whatever size the text is drawn at: a label scales them by size ÷ nominal.
// Glyph coverage is rasterised on request at any pixel size (see GlyphAtlas).
//
// Layout is per character: advances come from the face's horizontal metrics, without
// kerning or shaping. Main thread only.
class Font {
  public:
    // Reads the descriptor through FileUtils and opens its face. On failure returns
    // nullptr and sets error to a message naming the descriptor or face file at fault.
    static std::shared_ptr<Font> load(const std::string& descriptorName, std::string& error);
    // Opens the face a descriptor names; descriptorPath is used in messages only.
    static std::shared_ptr<Font> open(const FontDescriptor& descriptor,
                                      const std::string& descriptorPath, std::string& error);

    // The Debian paths tried, after the descriptor's own files, for a face of this
    // family and style.
    static std::vector<std::string> knownFaceFiles(const std::string& family,
                                                   const std::string& style);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Unique for the life of the process (never reused), so caches can key on it.
    std::uint32_t id() const { return id_; }
    const std::string& descriptorPath() const { return descriptorPath_; }
    const std::string& facePath() const { return facePath_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return family_; }
    const std::string& styleName() const { return style_; }

    float nominalSize() const { return static_cast<float>(size_); }
    // Above the baseline, positive.
    float ascent() const { return ascent_; }
    // Below the baseline, positive.
    float descent() const { return descent_; }
    // Baseline-to-baseline distance the face recommends.
    float lineHeight() const { return lineHeight_; }

    // Horizontal advance of a character, in points of the nominal size. A character
    // the face lacks advances by its missing-glyph box.
    float advance(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const;

    // Rasterises one character at a pixel size (pixels per em) as coverage. An empty
    // bitmap with true means the glyph has no ink. On failure returns false with error.
    bool rasterize(char32_t codepoint, int pixelSize, GlyphBitmap& out, std::string& error) const;

  private:
    Font() = default;
    _TTF_Font* faceAt(int pixelSize, std::string& error) const;

    std::uint32_t id_ = 0;
    std::string descriptorPath_, facePath_, family_, style_;
    int faceIndex_ = 0;
    int size_ = 50;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    _TTF_Font* metricsFace_ = nullptr;
    mutable std::unordered_map<char32_t, float> advances_;
    mutable _TTF_Font* rasterFace_ = nullptr;  // set to rasterSize_ pixels
    mutable int rasterSize_ = 0;
};

// Fonts shared by descriptor name, so every label of "res/font.fnt" uses one face
// and one set of atlas glyphs. A failed load is not remembered: the next request
// tries again and reports again.
class FontCache {
  public:
    static FontCache& getInstance();

    std::shared_ptr<Font> get(const std::string& descriptorName, std::string& error);
    void clear() { fonts_.clear(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
};

}  // namespace engine
