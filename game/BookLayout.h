#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text metrics for checking that the book's texts fit the boxes the screens draw them
// in. The game draws with Noto Sans CJK JP at a nominal 50 points, scaled to each
// label's size, so widths are counted in em (one em = the label's size in points): a
// full-width character is 1 em, an ASCII character at most 0.6 em, a half-width kana
// 0.5 em. The estimate errs on the wide side so a text that passes fits.
namespace bookLayout {

// Code points of a UTF-8 text; an invalid sequence yields U+FFFD for its lead byte.
std::u32string decode(std::string_view text);
std::string encode(char32_t c);

double charWidthEm(char32_t c);
double lineWidthEm(std::u32string_view line);

// Lines of the text once each of its lines is wrapped at maxEm (a character that does
// not fit starts a new line, as the label's line breaking at worst does).
int wrappedLines(std::string_view text, double maxEm);
// Width of the widest explicit line.
double widestLineEm(std::string_view text);
int explicitLines(std::string_view text);

// The preview the conversation list shows for a text, "..." included: the text up to
// its 20th counted character or its first line break after the first character,
// mentions and hashtags kept whole.
std::string listPreview(std::string_view text);

// Whether the game's typeface has a glyph for the character; line breaks count as drawn.
bool drawable(char32_t c);
// The distinct characters of a text that the typeface cannot draw, in order of first use.
std::vector<char32_t> undrawable(std::string_view text);

// A text box of a screen: how many em a line holds at the label's size, how many lines
// the box shows, and whether the label wraps (false: every explicit line must fit).
struct Box {
    const char* name;
    double emPerLine;
    int maxLines;
    bool wraps;
};

// The boxes, derived from the screens' layout sizes (see docs/story-format.md).
namespace box {
// The label wraps at 540 points, but the hint icon sits 30 points from the right edge of
// the 600-point button: a line must end by 550, so it may be 500 points wide, and the
// writer breaks longer buttons. Two lines fit the button's 104 points.
inline constexpr Box kChoiceButton{"choice button", 500.0 / 22.0, 2, false};
inline constexpr Box kTmeetCell{"tmeet cell", 520.0 / 22.0, 12, true};
inline constexpr Box kListPreview{"conversation list preview", 520.0 / 22.0, 1, false};
inline constexpr Box kMailBubble{"mail bubble", 350.0 / 22.0, 14, true};
inline constexpr Box kProfileCard{"profile card", 520.0 / 20.0, 5, false};
inline constexpr Box kHomeProfile{"home page profile", 620.0 / 24.0, 3, true};
inline constexpr Box kGameOverDialog{"game-over dialog", 480.0 / 23.0, 4, false};
inline constexpr Box kMessageDialog{"message dialog", 480.0 / 23.0, 5, false};
inline constexpr Box kNewsRow{"news row", 515.0 / 22.0, 4, true};
// A cell's name line: the bold name at 24 points, then the handle at 20 points, must
// leave room for the date at the right: 24 * name + 20 * handle <= 435 points.
inline constexpr double kNameLinePoints = 435.0;
}  // namespace box

// Why a text does not fit the box, or "" when it fits.
std::string checkFits(std::string_view text, const Box& box);

}  // namespace bookLayout
