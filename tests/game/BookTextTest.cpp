/*
 * Checks that bookText::fillFormat() puts its argument into the first %s of a format, turns %%
 * into a single percent sign and leaves later directives as they stand.
 */
#include <gtest/gtest.h>

#include "game/BookText.h"

namespace {

TEST(BookTextTest, FillsTheOnePlaceholderWithoutPrintf) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"%sからリプライ", "@kanaからリプライ"},
        {"100%% %s %s %d", "100% @kana %s %d"},  // one fill; other directives stay as written
        {"no placeholder", "no placeholder"},
        {"ends with %", "ends with %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bookText::fillFormat(c.format, "@kana"), c.expected) << c.format;
    }
}

}  // namespace
