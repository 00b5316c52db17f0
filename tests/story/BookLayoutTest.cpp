// Text metrics behind the lint's box checks.
#include <gtest/gtest.h>

#include "game/BookLayout.h"

namespace {

// Counts copies of the whole string, not bytes, so a multi-byte character such as "あ" stays
// intact. Zero or a negative n gives an empty string.
std::string repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST(StoryBookLayout, ListPreviewFollowsTheConversationListRules) {
    struct Case {
        std::string text, preview;
    };
    // In the mention row the space and "さん" count as 3, which leaves 17 of the 20 for "あ". In the
    // last row "#)" counts as 2 and leaves 18.
    const Case cases[] = {
        {repeat("あ", 25), repeat("あ", 20) + "..."},  // 20 counted characters
        {"はい", "はい..."},                           // short texts get "..." too
        {"一行目\n二行目", "一行目..."},               // a line break ends it
        {"\n二行目", "\n二行目..."},                   // but not as the first character
        {"@hinata_komorebi さん" + repeat("あ", 30),   // a mention stays whole, uncounted
         "@hinata_komorebi さん" + repeat("あ", 17) + "..."},
        {"#)" + repeat("い", 25), "#)" + repeat("い", 18) + "..."},  // "#)" starts nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bookLayout::listPreview(c.text), c.preview) << c.text;
    }
}

TEST(StoryBookLayout, WidthsAndWrapping) {
    // A full-width character is 1 em and this Latin letter 0.6 em, which makes 1.6.
    EXPECT_DOUBLE_EQ(bookLayout::lineWidthEm(U"あA"), 1.6);
    EXPECT_DOUBLE_EQ(bookLayout::lineWidthEm(U"\uFF71"), 0.5);  // half-width katakana
    EXPECT_EQ(bookLayout::wrappedLines(repeat("あ", 24), 24.5), 1);
    EXPECT_EQ(bookLayout::wrappedLines(repeat("あ", 25), 24.5), 2);
    // The empty line between two breaks counts as a line of its own.
    EXPECT_EQ(bookLayout::wrappedLines("一\n\n三", 24.5), 3);
    EXPECT_EQ(bookLayout::checkFits(repeat("あ", 60), bookLayout::box::kTmeetCell), "");
    // 22 of these characters would still fit into 22.7 em; the 23rd makes the line too wide.
    EXPECT_EQ(bookLayout::checkFits(repeat("あ", 23), bookLayout::box::kChoiceButton),
              "a line is 23.0 em wide, the choice button holds 22.7 em (break the line)");
    EXPECT_EQ(bookLayout::checkFits("一\n二\n三", bookLayout::box::kChoiceButton),
              "has 3 lines, the choice button shows 2");
    // The width limit holds for each line: 22 characters pass when split as 20 and 2, while 21 on
    // one line fail below.
    EXPECT_EQ(bookLayout::checkFits(repeat("あ", 20) + "\n短い", bookLayout::box::kGameOverDialog),
              "");
    EXPECT_NE(bookLayout::checkFits(repeat("あ", 21), bookLayout::box::kGameOverDialog), "");
}

TEST(StoryBookLayout, TypefaceCoverage) {
    EXPECT_TRUE(bookLayout::drawable(U'あ'));
    EXPECT_TRUE(bookLayout::drawable(U'♪'));
    EXPECT_TRUE(bookLayout::drawable(U'☆'));
    EXPECT_TRUE(bookLayout::drawable(U'＠'));
    EXPECT_FALSE(bookLayout::drawable(U'\u2615'));      // hot beverage
    EXPECT_FALSE(bookLayout::drawable(U'\U0001F525'));  // fire
    // A missing character is listed once, however often the text repeats it.
    EXPECT_EQ(bookLayout::undrawable("火\u2728火\u2728"), std::vector<char32_t>{U'\u2728'});
}

}  // namespace
