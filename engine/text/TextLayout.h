#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Font;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// All lengths in points of the font's nominal size (50 for the game's fonts).
struct TextLayoutOptions {
    // Lines wrap at this width; 0: at boxWidth when that is set, else only at "\n".
    float maxLineWidth = 0;
    // Content width; 0: the widest line. Lines are aligned within the content width.
    float boxWidth = 0;
    // Content height; 0: the height of the lines. The lines are placed in it by vAlign
    // (they may overflow it; nothing is clipped).
    float boxHeight = 0;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    // Baseline-to-baseline distance; 0: the font's own line height.
    float lineHeight = 0;
};

// Where a letter's pixels are: set by GlyphAtlas::resolve.
struct GlyphQuad {
    // In the laid-out box: font points, origin at the box's bottom-left, y up (the
    // same axes as a node's content). Includes a transparent one-texel border.
    Rect rect;
    // In the page texture: 0..1, origin top-left, v down. uv.origin is the texel
    // corner at rect's top-left corner; uv.size spans to its bottom-right corner.
    Rect uv;
    // Atlas page; -1 when there is nothing to draw (not a letter, no ink, not resolved).
    int page = -1;
};

// One character of the text.
struct LaidOutChar {
    char32_t codepoint = 0;        // U+FFFD for a malformed sequence
    std::uint32_t byteOffset = 0;  // where the character starts in the text
    std::uint32_t byteLength = 0;
    int line = 0;  // the line it is on; a "\n" is on the line it ends
    // Draws a letter: false for white space (spaces, "\n", tabs), control characters
    // and invisible format characters (zero-width space and joiners, variation
    // selectors, byte-order mark). A character missing from the face is a letter (its
    // missing-glyph box).
    bool letter = false;
    float x = 0;         // pen position in the box: the left edge of its advance
    float baseline = 0;  // y of its line's baseline in the box
    float advance = 0;
    GlyphQuad quad;
};

struct TextLine {
    std::size_t firstChar = 0;  // characters [firstChar, endChar) incl. trailing spaces and "\n"
    std::size_t endChar = 0;
    float width = 0;  // without trailing white space, which hangs past the line's end
    float x = 0;      // left edge after alignment
    float baseline = 0;
};

// Text laid out in the points of a font's nominal size; the result is independent of
// the size it is drawn at (a label scales it by size ÷ nominal size).
//
// Letters and characters: chars[k] is character number k of the text, walked by lead
// byte as engine/base/Utf8.h walks it (below 0x80 one byte, below 0xE0 two, below
// 0xF0 three, else four), for every character including those that draw nothing.
// Letter number k is therefore character number k: letter(k) gives it when it draws
// a letter and nullptr when it does not (a space, a "\n") or k is past the end.
//
// Breaking: lines end after each "\n" and, with a wrap width, greedily at the last
// break opportunity that fits (see text/LineBreak.h for the rules, Japanese ones
// included). White space at the end of a line hangs: it neither counts in the line's
// width nor pushes the line to wrap. A word wider than the wrap width on its own
// breaks between characters. A trailing "\n" starts an empty last line; an empty text
// has no lines and a zero size.
//
// Vertical metrics: each line is a slot of the line height; the font's ascent plus
// descent is centred in it (half the difference above and below), so an overridden
// line height spreads or tightens lines evenly. Content height is lines × line height
// unless boxHeight is set.
struct TextLayout {
    Size contentSize;
    float lineHeight = 0;
    std::vector<TextLine> lines;
    std::vector<LaidOutChar> chars;

    std::size_t lineCount() const { return lines.size(); }
    std::size_t charCount() const { return chars.size(); }
    const LaidOutChar* letter(std::size_t index) const {
        return index < chars.size() && chars[index].letter ? &chars[index] : nullptr;
    }
    // Letters with a resolved quad to draw (page >= 0).
    std::size_t quadCount() const;

    static TextLayout build(const Font& font, std::string_view text,
                            const TextLayoutOptions& options = {});
};

}  // namespace engine
