#include "engine/text/TextLayout.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <span>

#include "engine/base/Utf8.h"
#include "engine/text/Font.h"
#include "engine/text/LineBreak.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Widths are sums of whole-point advances; this only absorbs float noise from
// callers that divide a width by a scale.
constexpr float kFitSlack = 1e-3f;

// One character as utf8::characters cuts it; anything malformed or cut short is U+FFFD.
char32_t decode(std::string_view ch) {
    const auto byte = [&](std::size_t i) -> char32_t { return static_cast<unsigned char>(ch[i]); };
    const std::size_t n = ch.size();
    // The lead byte announces the length, so a piece cut off by the end of the text is shorter
    // than that. The reads of byte(1) to byte(3) below rely on this check.
    if (n != utf8::charLength(static_cast<unsigned char>(ch[0])))
        return kReplacement;
    if (n == 1)
        return byte(0);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return kReplacement;
    }
    char32_t cp = 0;
    switch (n) {
        case 2:
            if (byte(0) < 0xC2)
                return kReplacement;  // a continuation byte or overlong
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            cp = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
            // Overlong forms and surrogate halves are refused: E0 80 AF would decode to 0x2F,
            // which is below 0x800.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return kReplacement;
            return cp;
        default:
            if (byte(0) > 0xF4)
                return kReplacement;
            cp = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                 (byte(3) & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return kReplacement;
            return cp;
    }
}

bool isWhiteSpace(char32_t cp) {
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

bool drawsNothing(char32_t cp) {
    auto c = static_cast<UChar32>(cp);
    return u_isUWhiteSpace(c) || u_charType(c) == U_CONTROL_CHAR ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

float advanceOf(const Font& font, char32_t cp) {
    // A tab is itself a control character, so it must be caught before the test below, which would
    // give it no width.
    if (cp == U'\t')
        return font.advance(U' ');
    auto c = static_cast<UChar32>(cp);
    if (u_charType(c) == U_CONTROL_CHAR ||
        u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
        return 0;
    }
    return font.advance(cp);
}

// Greedy line filling over segments that must not be broken inside.
class LineFiller {
  public:
    LineFiller(TextLayout& layout, std::vector<bool>& hangs, float wrap)
        : chars_(layout.chars), lines_(layout.lines), hangs_(hangs), wrap_(wrap) {}

    // Places characters [s, e), where e is a break opportunity. ink is the width up to the last
    // character that does not hang, so trailing white space does not push a segment to the next
    // line: with wrap 100 and the pen at 60, a word of 40 plus a space of 10 stays, the pen moves
    // to 110, and the next word starts a new line.
    void addSegment(std::size_t s, std::size_t e) {
        float ink = 0, sum = 0;
        for (std::size_t i = s; i < e; ++i) {
            sum += chars_[i].advance;
            if (!hangs_[i])
                ink = sum;
        }
        if (wrap_ > 0) {
            // Without the test of hasInk_, a segment too wide for any line would first close an
            // empty one.
            if (hasInk_ && ink > 0 && pen_ + ink > wrap_ + kFitSlack)
                endLine(s);
            if (pen_ + ink > wrap_ + kFitSlack) {
                // Too wide for a line of its own: break between its characters.
                for (std::size_t i = s; i < e; ++i) {
                    // hasInk_ lets a line take its first non-hanging character even when that
                    // alone exceeds the wrap width, so the loop cannot produce empty lines. With
                    // wrap 100 and advances of 30, the fourth character would reach 120 and opens
                    // the next line.
                    if (!hangs_[i] && hasInk_ && pen_ + chars_[i].advance > wrap_ + kFitSlack) {
                        endLine(i);
                    }
                    place(i);
                }
                return;
            }
        }
        for (std::size_t i = s; i < e; ++i)
            place(i);
    }

    void endLine(std::size_t end) {
        TextLine line;
        line.firstChar = start_;
        line.endChar = end;
        line.width = ink_;
        lines_.push_back(line);
        start_ = end;
        pen_ = ink_ = 0;
        hasInk_ = false;
    }

    std::size_t lineStart() const { return start_; }

  private:
    void place(std::size_t i) {
        chars_[i].x = pen_;
        // A line is pushed only when endLine closes it, so the index of the open line is the
        // number of lines closed so far.
        chars_[i].line = static_cast<int>(lines_.size());
        pen_ += chars_[i].advance;
        if (!hangs_[i]) {
            ink_ = pen_;
            hasInk_ = true;
        }
    }

    std::vector<LaidOutChar>& chars_;
    std::vector<TextLine>& lines_;
    const std::vector<bool>& hangs_;
    float wrap_;
    std::size_t start_ = 0;
    float pen_ = 0, ink_ = 0;
    bool hasInk_ = false;
};

// The fewest letters (not white space, not punctuation) a paragraph's last line may hold
// after a wrapped line: "ど、" has one.
constexpr int kShortestTail = 2;

// Where a paragraph's last line starts when it is a stray tail (fewer than
// kShortestTail letters after a wrapped line of the same paragraph); 0 when none is.
std::size_t strayTail(const TextLayout& layout, std::span<const char32_t> codepoints) {
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const TextLine& before = layout.lines[i - 1];
        const bool endsParagraph =
            line.endChar == codepoints.size() ||
            (line.endChar > line.firstChar && codepoints[line.endChar - 1] == U'\n');
        const bool wrapped =
            before.endChar > before.firstChar && codepoints[before.endChar - 1] != U'\n';
        if (!endsParagraph || !wrapped)
            continue;
        int letters = 0;
        for (std::size_t k = line.firstChar; k < line.endChar; ++k) {
            const auto c = static_cast<UChar32>(codepoints[k]);
            letters += isWhiteSpace(codepoints[k]) || u_ispunct(c) ? 0 : 1;
        }
        if (letters < kShortestTail)
            return line.firstChar;
    }
    return 0;
}

}  // namespace

std::size_t TextLayout::quadCount() const {
    return static_cast<std::size_t>(std::count_if(
        chars.begin(), chars.end(), [](const LaidOutChar& c) { return c.quad.page >= 0; }));
}

TextLayout TextLayout::build(const Font& font, std::string_view text,
                             const TextLayoutOptions& options) {
    TextLayout out;
    out.lineHeight = options.lineHeight > 0 ? options.lineHeight : font.lineHeight();

    std::vector<std::string_view> pieces = utf8::characters(text);
    const std::size_t n = pieces.size();
    out.chars.resize(n);
    std::vector<char32_t> codepoints(n);
    std::vector<bool> hangs(n);
    for (std::size_t i = 0; i < n; ++i) {
        LaidOutChar& c = out.chars[i];
        c.codepoint = codepoints[i] = decode(pieces[i]);
        c.byteOffset = static_cast<std::uint32_t>(pieces[i].data() - text.data());
        c.byteLength = static_cast<std::uint32_t>(pieces[i].size());
        c.letter = !drawsNothing(c.codepoint);
        c.advance = advanceOf(font, c.codepoint);
        hangs[i] = isWhiteSpace(c.codepoint);
    }

    const float wrap = options.maxLineWidth > 0 ? options.maxLineWidth : options.boxWidth;
    std::vector<std::size_t> breaks;
    if (wrap > 0) {
        breaks = text::lineBreakPositions(codepoints);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            if (codepoints[i] == U'\n')
                breaks.push_back(i + 1);
        }
        if (n > 0 && (breaks.empty() || breaks.back() != n))
            breaks.push_back(n);
    }
    auto fill = [&] {
        out.lines.clear();
        LineFiller filler(out, hangs, wrap);
        std::size_t segmentStart = 0;
        for (std::size_t end : breaks) {
            filler.addSegment(segmentStart, end);
            if (codepoints[end - 1] == U'\n')
                filler.endLine(end);
            segmentStart = end;
        }
        if (filler.lineStart() < n || (n > 0 && codepoints[n - 1] == U'\n'))
            filler.endLine(n);
    };
    fill();
    // A paragraph's last line of one or two characters ("ど、") is a stray tail: the
    // break before it goes, so the phrase it ends moves down with it. Each pass removes
    // one break; a tail that its line cannot take stays.
    // Only a break between whole segments may move: a line that would then have to be
    // cut inside a segment (against the line-breaking rules) keeps the tail.
    auto cutsASegment = [&] {
        for (std::size_t i = 1; i < out.lines.size(); ++i) {
            const std::size_t start = out.lines[i].firstChar;
            if (start > 0 && codepoints[start - 1] != U'\n' &&
                !std::binary_search(breaks.begin(), breaks.end(), start))
                return true;
        }
        return false;
    };
    for (std::size_t pass = 0; wrap > 0 && pass < breaks.size(); ++pass) {
        const std::size_t tail = strayTail(out, codepoints);
        const auto at = std::find(breaks.begin(), breaks.end(), tail);
        if (tail == 0 || at == breaks.end())
            break;
        const std::vector<std::size_t> kept = breaks;
        breaks.erase(at);
        fill();
        if (cutsASegment() || strayTail(out, codepoints) == tail) {
            breaks = kept;
            fill();
            break;
        }
    }

    // Alignment and vertical placement.
    float widest = 0;
    for (const TextLine& line : out.lines)
        widest = std::max(widest, line.width);
    const float width = options.boxWidth > 0 ? options.boxWidth : widest;
    const float linesHeight = static_cast<float>(out.lines.size()) * out.lineHeight;
    const float height = options.boxHeight > 0 ? options.boxHeight : linesHeight;
    float top = 0;  // from the box's top down to the first line's slot
    if (options.vAlign == TextVAlign::Center)
        top = (height - linesHeight) / 2;
    if (options.vAlign == TextVAlign::Bottom)
        top = height - linesHeight;
    const float halfLeading = (out.lineHeight - (font.ascent() + font.descent())) / 2;

    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        if (options.hAlign == TextHAlign::Center)
            line.x = (width - line.width) / 2;
        if (options.hAlign == TextHAlign::Right)
            line.x = width - line.width;
        line.baseline =
            height - top - static_cast<float>(i) * out.lineHeight - halfLeading - font.ascent();
        for (std::size_t k = line.firstChar; k < line.endChar; ++k) {
            out.chars[k].x += line.x;
            out.chars[k].baseline = line.baseline;
        }
    }
    out.contentSize = Size(width, height);
    return out;
}

}  // namespace engine
