/*
 * Turns UTF-8 text into code points, estimates in em how wide and how many lines it is, and tells
 * whether it fits a box or holds characters the typeface lacks. Functions that take UTF-8 text
 * start from decode; the line-based ones go on through splitLines, which cuts the result at line
 * feeds. checkFits joins them for the caller and answers with a reason, or an empty string for a
 * fit. Nothing here keeps state between calls: the one shared datum is the constant glyph table.
 */
#include "game/BookLayout.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace bookLayout {

namespace {

// The character map of Noto Sans CJK JP (Regular and Bold share it), Basic Multilingual
// Plane only: inclusive ranges, ascending.
struct Range {
    char32_t first, last;
};
// drawable searches this table by bisection, so a new range must be inserted in ascending order
// and must not overlap its neighbours; out of order, it could hide glyphs that are listed. A code
// point beyond U+FFEE lies past the last range and counts as having no glyph.
constexpr Range kGlyphs[] = {
    {0x20, 0x7E},     {0xA0, 0x103},    {0x110, 0x113},   {0x11A, 0x11B},   {0x128, 0x12B},
    {0x143, 0x144},   {0x147, 0x148},   {0x14C, 0x14F},   {0x152, 0x153},   {0x168, 0x16D},
    {0x192, 0x192},   {0x1A0, 0x1A1},   {0x1AF, 0x1B0},   {0x1CD, 0x1DC},   {0x1F8, 0x1F9},
    {0x251, 0x251},   {0x261, 0x261},   {0x2BB, 0x2BB},   {0x2C7, 0x2C7},   {0x2C9, 0x2CB},
    {0x2D9, 0x2D9},   {0x2EA, 0x2EB},   {0x300, 0x301},   {0x304, 0x304},   {0x307, 0x307},
    {0x30C, 0x30C},   {0x391, 0x3A1},   {0x3A3, 0x3A9},   {0x3B1, 0x3C9},   {0x401, 0x401},
    {0x410, 0x44F},   {0x451, 0x451},   {0x1100, 0x11FF}, {0x1E3E, 0x1E3F}, {0x1EA0, 0x1EF9},
    {0x2002, 0x2003}, {0x2010, 0x2016}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022},
    {0x2025, 0x2027}, {0x2030, 0x2030}, {0x2032, 0x2033}, {0x2035, 0x2035}, {0x2039, 0x203C},
    {0x2042, 0x2042}, {0x2047, 0x2049}, {0x2051, 0x2051}, {0x2074, 0x2074}, {0x20A9, 0x20A9},
    {0x20AB, 0x20AC}, {0x20DD, 0x20DE}, {0x2100, 0x2100}, {0x2103, 0x2103}, {0x2105, 0x2105},
    {0x2109, 0x210A}, {0x210F, 0x210F}, {0x2113, 0x2113}, {0x2116, 0x2116}, {0x2121, 0x2122},
    {0x2126, 0x2127}, {0x212B, 0x212B}, {0x212E, 0x212E}, {0x2135, 0x2135}, {0x213B, 0x213B},
    {0x2160, 0x216B}, {0x2170, 0x217B}, {0x2190, 0x2199}, {0x21B8, 0x21B9}, {0x21C4, 0x21C6},
    {0x21CB, 0x21CC}, {0x21D0, 0x21D0}, {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x21E6, 0x21E9},
    {0x21F5, 0x21F5}, {0x2200, 0x2200}, {0x2202, 0x2203}, {0x2205, 0x220B}, {0x220F, 0x220F},
    {0x2211, 0x2213}, {0x2215, 0x2215}, {0x221A, 0x221A}, {0x221D, 0x2220}, {0x2223, 0x2223},
    {0x2225, 0x222E}, {0x2234, 0x2237}, {0x223D, 0x223D}, {0x2243, 0x2243}, {0x2245, 0x2245},
    {0x2248, 0x2248}, {0x224C, 0x224C}, {0x2260, 0x2262}, {0x2264, 0x2267}, {0x226A, 0x226B},
    {0x226E, 0x226F}, {0x2272, 0x2273}, {0x2276, 0x2277}, {0x2282, 0x2287}, {0x228A, 0x228B},
    {0x2295, 0x2299}, {0x22A0, 0x22A0}, {0x22A5, 0x22A5}, {0x22BF, 0x22BF}, {0x22DA, 0x22DB},
    {0x22EF, 0x22EF}, {0x2305, 0x2307}, {0x2312, 0x2312}, {0x2318, 0x2318}, {0x2329, 0x232A},
    {0x23B0, 0x23B1}, {0x23BE, 0x23CC}, {0x23CE, 0x23CE}, {0x23DA, 0x23DB}, {0x2423, 0x2423},
    {0x2460, 0x25AB}, {0x25B1, 0x25B3}, {0x25B6, 0x25B7}, {0x25BC, 0x25BD}, {0x25C0, 0x25C1},
    {0x25C6, 0x25C7}, {0x25C9, 0x25CC}, {0x25CE, 0x25D3}, {0x25E2, 0x25E6}, {0x25EF, 0x25EF},
    {0x2600, 0x2603}, {0x2605, 0x2606}, {0x2609, 0x2609}, {0x260E, 0x260F}, {0x2616, 0x2617},
    {0x261C, 0x261F}, {0x262F, 0x262F}, {0x2640, 0x2642}, {0x2660, 0x266F}, {0x2672, 0x267D},
    {0x26A0, 0x26A0}, {0x26BD, 0x26BE}, {0x2702, 0x2702}, {0x2713, 0x2713}, {0x271A, 0x271A},
    {0x273D, 0x273D}, {0x273F, 0x2740}, {0x2756, 0x2756}, {0x2776, 0x2793}, {0x27A1, 0x27A1},
    {0x2934, 0x2935}, {0x29BF, 0x29BF}, {0x29FA, 0x29FB}, {0x2B05, 0x2B07}, {0x2B1A, 0x2B1A},
    {0x2B95, 0x2B95}, {0x2E3A, 0x2E3B}, {0x2E80, 0x2E99}, {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5},
    {0x2FF0, 0x2FFB}, {0x3000, 0x303F}, {0x3041, 0x3096}, {0x3099, 0x30FF}, {0x3105, 0x312F},
    {0x3131, 0x318E}, {0x3190, 0x31BB}, {0x31C0, 0x31E3}, {0x31F0, 0x321E}, {0x3220, 0x332B},
    {0x332D, 0x4DB5}, {0x4E00, 0x9FEF}, {0xA960, 0xA97C}, {0xAC00, 0xD7A3}, {0xD7B0, 0xD7C6},
    {0xD7CB, 0xD7FB}, {0xF900, 0xFA6D}, {0xFB00, 0xFB04}, {0xFE10, 0xFE19}, {0xFE30, 0xFE52},
    {0xFE54, 0xFE66}, {0xFE68, 0xFE6B}, {0xFF01, 0xFFBE}, {0xFFC2, 0xFFC7}, {0xFFCA, 0xFFCF},
    {0xFFD2, 0xFFD7}, {0xFFDA, 0xFFDC}, {0xFFE0, 0xFFE6}, {0xFFE8, 0xFFEE},
};

}  // namespace

// The lead byte gives the sequence length and the top bits, and each following byte adds six more.
// For the bytes E3 81 82, c goes from 0x3 to 0xC1 to 0x3042, one code point out of three bytes.
std::u32string decode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // A continuation byte with no lead byte before it is replaced on its own, and decoding
            // resumes at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A lead byte that promises more bytes than the text has left yields one U+FFFD and ends
        // the scan; without this test the loop below would read past the end.
        if (i + length > text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            // Only the lead byte is replaced. The bytes after it are decoded afresh, so E3 41 42
            // gives U+FFFD, 'A', 'B' and the two letters survive.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

// The reverse of decode for one code point: the branch picks the byte count, then six bits go into
// each continuation byte. U+00E9 becomes C3 A9, since 0xE9 >> 6 is 3 and the low six bits are
// 0x29.
std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Outside ASCII and the half-width katakana, a character counts as a full em, so an accented Latin
// letter weighs as much as a kanji.
double charWidthEm(char32_t c) {
    if (c < 0x80) {
        return 0.6;
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {  // half-width katakana
        return 0.5;
    }
    return 1.0;
}

// Skipping carriage returns makes a CRLF text as wide as its LF twin. A line feed is not skipped
// and would add 0.6 em, so pass a single line.
double lineWidthEm(std::u32string_view line) {
    double width = 0;
    for (char32_t c : line) {
        if (c != U'\r') {
            width += charWidthEm(c);
        }
    }
    return width;
}

namespace {

// Starts with one empty line, so an empty text is one line, and a line feed at the end adds an
// empty last one: "a\nb\n" gives three lines.
std::vector<std::u32string> splitLines(std::string_view text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : decode(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

int wrappedLines(std::string_view text, double maxEm) {
    int lines = 0;
    for (const auto& line : splitLines(text)) {
        int count = 1;
        double width = 0;
        for (char32_t c : line) {
            const double w = charWidthEm(c);
            // At 350 / 22 = 15.9 em a line takes 15 full-width characters and the 16th starts the
            // next. The small tolerance absorbs rounding from adding up 0.6 repeatedly. Testing
            // width > 0 keeps a character wider than the whole box on the current line instead of
            // counting an empty line before it.
            if (width + w > maxEm + 1e-9 && width > 0) {
                ++count;
                width = 0;
            }
            width += w;
        }
        lines += count;
    }
    return lines;
}

double widestLineEm(std::string_view text) {
    double widest = 0;
    for (const auto& line : splitLines(text)) {
        widest = std::max(widest, lineWidthEm(line));
    }
    return widest;
}

int explicitLines(std::string_view text) {
    return static_cast<int>(splitLines(text).size());
}

// Characters of a mention or hashtag are copied without raising counted, so they lengthen the
// preview for free: in "@abc hi" the count starts at the space and ends at 3.
std::string listPreview(std::string_view text) {
    const std::u32string chars = decode(text);
    std::string out;
    bool inMention = false;
    int counted = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (inMention) {
            if (c != U' ' && c != U'\r' && c != U'\n') {
                out += encode(c);
                continue;
            }
            // The space or line break that ends a mention is not part of it. It falls through to
            // the counting below and may itself end the preview.
            inMention = false;
        } else if (c == U'@' || (c == U'#' && !(i + 1 < chars.size() && chars[i + 1] == U')'))) {
            // A '#' directly before ')' does not get here and counts as an ordinary character,
            // while a '#' that ends the text does.
            inMention = true;
            out += encode(c);
            continue;
        }
        ++counted;
        // Stopping before the copy keeps 20 counted characters, not 21. A line break that is the
        // very first counted character is copied.
        if (counted == 21 || ((c == U'\r' || c == U'\n') && counted >= 2)) {
            break;
        }
        out += encode(c);
    }
    // The dots are added even when the whole text was copied.
    return out + "...";
}

bool drawable(char32_t c) {
    if (c == U'\n' || c == U'\r') {
        return true;
    }
    const auto* end = std::end(kGlyphs);
    // Finds the first range that ends at or after c; c is in the table if that range also starts
    // at or before it. For U+0104 the search lands on 0x110..0x113, which starts too late, so
    // there is no glyph.
    const auto* it = std::lower_bound(std::begin(kGlyphs), end, c,
                                      [](const Range& r, char32_t v) { return r.last < v; });
    return it != end && it->first <= c;
}

// Broken UTF-8 shows up here too: decode turns it into U+FFFD, which is not in the glyph table.
std::vector<char32_t> undrawable(std::string_view text) {
    std::vector<char32_t> out;
    for (char32_t c : decode(text)) {
        if (!drawable(c) && std::find(out.begin(), out.end(), c) == out.end()) {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

std::string formatEm(double em) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", em);
    return buffer;
}

}  // namespace

// A wrapping box can fail on its line count alone. For the others the width is tested first, so a
// text that is both too wide and too long gets the width message.
std::string checkFits(std::string_view text, const Box& box) {
    if (box.wraps) {
        const int lines = wrappedLines(text, box.emPerLine);
        if (lines > box.maxLines) {
            return "takes " + std::to_string(lines) + " lines in the " + box.name +
                   ", which shows " + std::to_string(box.maxLines);
        }
        return "";
    }
    const double widest = widestLineEm(text);
    // With 480 / 23 = 20.87 em, a line of 20 full-width characters passes and one of 21 is
    // refused.
    if (widest > box.emPerLine + 1e-9) {
        return "a line is " + formatEm(widest) + " em wide, the " + box.name + " holds " +
               formatEm(box.emPerLine) + " em (break the line)";
    }
    const int lines = explicitLines(text);
    if (lines > box.maxLines) {
        return "has " + std::to_string(lines) + " lines, the " + box.name + " shows " +
               std::to_string(box.maxLines);
    }
    return "";
}

}  // namespace bookLayout
