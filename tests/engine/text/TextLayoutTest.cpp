/*
 * Checks line breaking, measuring and alignment on layouts alone, with no renderer or atlas. Most
 * tests run a table of texts through TextLayout::build and compare the source text of each
 * resulting line with the expected pieces. The expected numbers rest on the test font, in which
 * kana and other full-width characters advance 50 points, while Latin text is measured character
 * by character. X runs right from the left edge and y runs up from the bottom of the content.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "engine/base/Utf8.h"

using engine::TextHAlign;
using engine::TextLayout;
using engine::TextLayoutOptions;
using engine::TextVAlign;
using Lines = std::vector<std::string>;

namespace {

const engine::Font& font() {
    return text_test::regularFont();
}

TextLayout layout(std::string_view text, TextLayoutOptions options = {}) {
    return TextLayout::build(font(), text, options);
}

// Sets the wrap width only. With no box width the content stays as wide as its widest line.
TextLayoutOptions wrapAt(float width) {
    TextLayoutOptions o;
    o.maxLineWidth = width;
    return o;
}

// Lays out each character alone and adds the advances, so spaces count even at the end, where a
// real line leaves them out. Because no character sees its neighbour, a match with a whole line
// also shows that pairs are not kerned. The callers compare exactly, so the sum is built in text
// order like the pen position.
float widthOf(std::string_view text) {
    float sum = 0;
    for (std::string_view ch : engine::utf8::characters(text)) {
        sum += TextLayout::build(font(), ch).chars.at(0).advance;
    }
    return sum;
}

// The font's ink box centred in a line slot: the first baseline below the box top.
float firstBaselineBelowTop(float lineHeight) {
    // Descent is a positive distance here. With an ascent of 44 and a descent of 10, a 60-point
    // line would give (60 - 54) / 2 + 44 = 47.
    return (lineHeight - (font().ascent() + font().descent())) / 2 + font().ascent();
}

}  // namespace

TEST(TextLayoutTest, OneLineMeasuresItsAdvancesAtFiftyPoints) {
    const std::string text = "Lumoraへようこそ";
    TextLayout l = layout(text);
    ASSERT_EQ(l.lineCount(), 1u);
    ASSERT_EQ(l.charCount(), 11u);
    // Six proportional Latin letters, then five kana at 50 points each.
    EXPECT_EQ(l.contentSize.width, widthOf("Lumora") + 5 * 50);
    EXPECT_EQ(l.contentSize.height, font().lineHeight());
    EXPECT_EQ(l.lineHeight, font().lineHeight());
    float pen = 0;
    for (const auto& c : l.chars) {
        EXPECT_EQ(c.x, pen);
        // The helper measures down from the top, while baselines are measured up from the bottom,
        // hence the subtraction from the height.
        EXPECT_FLOAT_EQ(c.baseline, l.contentSize.height - firstBaselineBelowTop(l.lineHeight));
        pen += c.advance;
    }
}

TEST(TextLayoutTest, ExplicitLineBreaks) {
    // A break stays with the line it ends, and "\r\n" counts as one break. A break at the very end
    // opens an empty last line, but an empty text has no lines at all and so no height.
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"ab\nあいう", {"ab\n", "あいう"}},
        {"あ\n", {"あ\n", ""}},
        {"\n\n", {"\n", "\n", ""}},
        {"a\r\nb", {"a\r\n", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = layout(c.text);
        EXPECT_EQ(text_test::lineTexts(l, c.text), c.lines);
        EXPECT_EQ(l.contentSize.height, float(c.lines.size()) * l.lineHeight);
        // Starting at 0 also covers the empty text, whose content width must be 0.
        float widest = 0;
        for (const auto& line : l.lines)
            widest = std::max(widest, line.width);
        EXPECT_EQ(l.contentSize.width, widest);
    }
    TextLayout l = layout("ab\nあいう");
    EXPECT_EQ(l.lines[0].width, widthOf("ab")) << "the \"\\n\" adds no width";
    EXPECT_EQ(l.lines[1].width, 150);
    EXPECT_EQ(l.lines[0].baseline - l.lines[1].baseline, l.lineHeight);
}

TEST(TextLayoutTest, JapaneseWrapKeepsClosingMarksAndSmallKanaOffLineStarts) {
    // At 250 points five characters fit. In "あいうえお。かき" the sixth is "。", which may not start a
    // line, so "お" moves down with it. In "あいうえお）" that would leave "お）", a last line with one
    // letter, so "え" follows too. The case with "\nまたね" shows that this rule holds for the last
    // line before an explicit break as well, not just at the end of the text.
    struct Case {
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        {"あいうえおかきくけこ", 250, {"あいうえお", "かきくけこ"}},
        {"あいうえお。かき", 250, {"あいうえ", "お。かき"}},
        {"あいうえお、かきく", 250, {"あいうえ", "お、かきく"}},
        // A last line of one letter takes the letter before it along.
        {"あいうえ「お」", 250, {"あいう", "え「お」"}},
        {"あいう「え」お", 200, {"あいう", "「え」お"}},
        {"あいうえお）", 250, {"あいう", "えお）"}},
        {"そうなんだけど、", 350, {"そうなんだ", "けど、"}},
        {"そうなんだけど、\nまたね", 350, {"そうなんだ", "けど、\n", "またね"}},
        {"あきゃ", 100, {"あ", "きゃ"}},
        {"あいっ", 100, {"あ", "いっ"}},
        {"ラーメン", 100, {"ラー", "メン"}},
        {"あい", 10, {"あ", "い"}},  // narrower than a letter: one per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
        TextLayout l = layout(c.text, wrapAt(c.width));
        EXPECT_EQ(text_test::lineTexts(l, c.text), c.lines);
        EXPECT_EQ(l.contentSize.height, float(c.lines.size()) * l.lineHeight);
    }
}

TEST(TextLayoutTest, WrappedParagraphHonoursLineRulesAtEveryWidth) {
    const std::string text =
        "「今日はいい天気ですね。」と、彼女はちょっと笑った。ラーメンを食べに行こう！"
        "きゃっきゃっと子供たちが走っていく……。そうか、わかった（たぶん）。";
    const std::u32string noStart = U"。、」）！？…ゃゅょっャュョッぁぃぅぇぉー";
    const std::u32string noEnd = U"「（";
    // The widths are whole numbers of characters, 4 to 14. Starting at 200 keeps the widest
    // unbreakable run within a line, so no line has to overflow or split a run.
    for (float width = 200; width <= 700; width += 50) {
        SCOPED_TRACE(width);
        TextLayout l = layout(text, wrapAt(width));
        ASSERT_GT(l.lineCount(), 1u);
        std::size_t next = 0;
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            const auto& line = l.lines[i];
            EXPECT_EQ(line.firstChar, next) << "lines cover the text in order";
            // Stops the test on an empty line, because the checks below index the first and last
            // character of each line.
            ASSERT_LT(line.firstChar, line.endChar);
            next = line.endChar;
            EXPECT_LE(line.width, width);
            if (i + 1 < l.lines.size()) {
                // Filled greedily: no unbreakable run in this text is wider than four
                // characters ("く……。"), so a line ends less than that short of the width.
                EXPECT_GT(line.width, width - 200);
            }
            EXPECT_EQ(noStart.find(l.chars[line.firstChar].codepoint), std::u32string::npos)
                << "line " << i << " starts with a closing mark";
            EXPECT_EQ(noEnd.find(l.chars[line.endChar - 1].codepoint), std::u32string::npos)
                << "line " << i << " ends with an opening bracket";
            for (std::size_t k = line.firstChar; k < line.endChar; ++k) {
                EXPECT_EQ(l.chars[k].line, int(i));
            }
        }
        // Together with the check of each line's first character, this proves that no character is
        // dropped or put on two lines.
        EXPECT_EQ(next, l.charCount());
    }
}

TEST(TextLayoutTest, LatinWrapsAtSpacesWhichHangAtLineEnds) {
    // Exactly the width of two words, so the first case tests that a perfect fit is accepted. One
    // point less forces a break after every word.
    const float pair = widthOf("hello world");
    struct Case {
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        {"hello world hello world", pair, {"hello world ", "hello world"}},
        {"hello world hello world", pair - 1, {"hello ", "world ", "hello ", "world"}},
        {"ab     cd", widthOf("ab") + 1, {"ab     ", "cd"}},
        {"hello\nworld hello", pair, {"hello\n", "world hello"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
        TextLayout l = layout(c.text, wrapAt(c.width));
        EXPECT_EQ(text_test::lineTexts(l, c.text), c.lines);
        // The line width leaves out hanging spaces, so the limit holds even for "ab     cd", where
        // five spaces run past the edge.
        for (const auto& line : l.lines)
            EXPECT_LE(line.width, c.width);
    }
    TextLayout l = layout("hello world hello world", wrapAt(pair));
    EXPECT_EQ(l.lines[0].width, pair) << "the space at the break is not counted";
    EXPECT_EQ(l.contentSize.width, pair);
    EXPECT_EQ(layout("abc   ").contentSize.width, widthOf("abc")) << "trailing spaces hang";
}

TEST(TextLayoutTest, WordLongerThanTheLineBreaksByCharacter) {
    // Room for four letters, so ten split into 4 + 4 + 2. In the second case the long word starts
    // on a fresh line instead of filling up the space after "go ".
    const float four = widthOf("aaaa");
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"aaaaaaaaaa", {"aaaa", "aaaa", "aa"}},
        {"go aaaaaaaaaa", {"go ", "aaaa", "aaaa", "aa"}},
        {"aaaaaa a", {"aaaa", "aa a"}},  // the rest of a split word shares its line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_test::lineTexts(layout(c.text, wrapAt(four)), c.text), c.lines);
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    // Lines 50 and 150 wide; 60-point lines in a 300-point box.
    const std::string text = "あ\nあいう";
    const float top = 300, lead = firstBaselineBelowTop(60);
    // With no box width the content is 150 wide, so the short line moves by (150 - 50) / 2 = 50
    // when centred and by 100 when right-aligned, and the long one stays at 0. The two slots take
    // 120 of the 300 points: centring leaves 90 above them, and at the bottom the first slot's top
    // is at 120.
    struct Case {
        TextHAlign h;
        TextVAlign v;
        float x0, x1;   // left edges of the two lines
        float slotTop;  // top of the first line's slot
    } cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 0, 0, top},
        {TextHAlign::Center, TextVAlign::Center, 50, 0, top - 90},
        {TextHAlign::Right, TextVAlign::Bottom, 100, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        TextLayoutOptions o;
        o.hAlign = c.h;
        o.vAlign = c.v;
        o.boxHeight = 300;
        o.lineHeight = 60;
        TextLayout l = layout(text, o);
        EXPECT_EQ(l.contentSize, engine::Size(150, 300));
        ASSERT_EQ(l.lineCount(), 2u);
        EXPECT_FLOAT_EQ(l.lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(l.lines[1].x, c.x1);
        EXPECT_FLOAT_EQ(l.chars[0].x, c.x0);
        // Character 1 is the line break, so the second line starts at character 2 and character 3
        // is its second letter.
        EXPECT_FLOAT_EQ(l.chars[3].x, c.x1 + 50);
        EXPECT_FLOAT_EQ(l.lines[0].baseline, c.slotTop - lead);
        EXPECT_FLOAT_EQ(l.lines[1].baseline, c.slotTop - 60 - lead);
        EXPECT_FLOAT_EQ(l.chars[4].baseline, l.lines[1].baseline);
    }
}

TEST(TextLayoutTest, BoxWidthWrapsAndFixesTheContentWidth) {
    TextLayoutOptions o;
    o.boxWidth = 170;
    o.hAlign = TextHAlign::Right;
    TextLayout l = layout("あいうえお", o);
    // Three letters take 150 of the 170 points. Right alignment then leaves 20 before the first
    // line and 170 - 100 = 70 before the second.
    EXPECT_EQ(text_test::lineTexts(l, "あいうえお"), (Lines{"あいう", "えお"}));
    EXPECT_EQ(l.contentSize.width, 170);
    EXPECT_FLOAT_EQ(l.lines[0].x, 20);
    EXPECT_FLOAT_EQ(l.lines[1].x, 70);

    // A narrower wrap width inside the box.
    o.maxLineWidth = 100;
    // The narrower of the two widths decides the wrapping: at 100 points two letters fit, so five
    // need three lines. The content keeps the box's width all the same.
    o.hAlign = TextHAlign::Left;
    l = layout("あいうえお", o);
    EXPECT_EQ(l.lineCount(), 3u);
    EXPECT_EQ(l.contentSize.width, 170);
}

TEST(TextLayoutTest, LineHeightOverrideSpacesBaselinesEvenly) {
    for (float lineHeight : {40.0f, 60.0f, 100.0f}) {
        SCOPED_TRACE(lineHeight);
        TextLayoutOptions o;
        o.lineHeight = lineHeight;
        TextLayout l = layout("あ\nい\nう", o);
        EXPECT_EQ(l.contentSize.height, 3 * lineHeight);
        // An override smaller than ascent plus descent makes the helper's spacing term negative;
        // the lines then overlap, but their baselines still follow the same formula.
        EXPECT_FLOAT_EQ(l.lines[0].baseline, 3 * lineHeight - firstBaselineBelowTop(lineHeight));
        EXPECT_FLOAT_EQ(l.lines[0].baseline - l.lines[2].baseline, 2 * lineHeight);
    }
}

TEST(TextLayoutTest, LetterNumberKIsCharacterNumberK) {
    // Characters as the lead-byte walk counts them: spaces, breaks, a tab, an
    // ideographic space, a zero-width space, an emoji, then a stray continuation byte
    // and a two-byte lead byte, each of which takes the byte after it into one
    // malformed character (U+FFFD).
    const std::string text = "a b\n\tあ　\u200B😀\x80x\xC3(y";
    // Only characters that draw something are letters. The malformed ones count because U+FFFD is
    // drawn. In the text above, the character after each \x escape must not be a hex digit, or the
    // escape would take it in.
    struct Expect {
        char32_t cp;
        bool letter;
    } expected[] = {{U'a', true},   {U' ', false},  {U'b', true},   {U'\n', false},
                    {U'\t', false}, {U'あ', true},  {U'　', false}, {0x200B, false},
                    {U'😀', true},   {0xFFFD, true}, {0xFFFD, true}, {U'y', true}};
    TextLayout l = layout(text);
    auto pieces = engine::utf8::characters(text);
    ASSERT_EQ(l.charCount(), std::size(expected));
    ASSERT_EQ(l.charCount(), pieces.size());
    for (std::size_t k = 0; k < l.charCount(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(l.chars[k].codepoint, expected[k].cp);
        // The pieces are views into the text, so subtracting the pointers gives the byte offset.
        // The emoji is character 8 but starts at byte 14.
        EXPECT_EQ(l.chars[k].byteOffset, std::size_t(pieces[k].data() - text.data()));
        EXPECT_EQ(l.chars[k].byteLength, pieces[k].size());
        EXPECT_EQ(l.letter(k) != nullptr, expected[k].letter);
        if (expected[k].letter) {
            // The letter is a pointer into the layout's own characters, not a copy, so it lasts
            // only as long as they do.
            EXPECT_EQ(l.letter(k), &l.chars[k]);
        }
    }
    // One past the last character is a valid question and gives null.
    EXPECT_EQ(l.letter(l.charCount()), nullptr);
    EXPECT_EQ(l.chars[3].line, 0) << "a \"\\n\" belongs to the line it ends";
    EXPECT_EQ(l.chars[4].line, 1);
    EXPECT_EQ(l.chars[7].advance, 0) << "a zero-width space takes no room";
    EXPECT_EQ(l.chars[4].advance, l.chars[1].advance) << "a tab is as wide as a space";
    // The pen passes over characters that draw nothing.
    EXPECT_EQ(l.chars[2].x, l.chars[0].advance + l.chars[1].advance);
    // The letter "あ" and the ideographic space add 50 each, and the zero-width space between them
    // and the emoji adds nothing.
    EXPECT_EQ(l.chars[8].x, l.chars[5].x + 50 + 50);
}
