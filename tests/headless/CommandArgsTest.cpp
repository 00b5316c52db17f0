// How command arguments are read from a script line.
#include "app/headless/CommandArgs.h"

#include <gtest/gtest.h>

#include <functional>

namespace headless {
namespace {

// Checks that arguments are taken from a line left to right, each read continuing where the last
// one stopped, and that a bad one is reported by name. errorOf() turns a CommandError into its
// message and gives "" when nothing is thrown, so a read that wrongly succeeds fails the
// comparison.
std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const CommandError& e) {
        return e.what();
    }
    return "";
}

TEST(CommandArgs, ReadsWordsNumbersAndTheRestOfTheLine) {
    Args args("  12.5   -3 user name  with  spaces ");
    EXPECT_DOUBLE_EQ(args.number("X"), 12.5);
    EXPECT_EQ(args.integer("N", -5, 5), -3);
    // text() drops the spaces before its first word but keeps the inner and trailing ones.
    EXPECT_EQ(args.text("TEXT"), "user name  with  spaces ");

    // In the raw literal \n is a backslash and an n; reading the quoted text as JSON makes it a
    // line break.
    Args quoted(R"(set "  two\nlines \"quoted\"" )");
    EXPECT_EQ(quoted.word("NAME"), "set");
    EXPECT_EQ(quoted.text("TEXT"), "  two\nlines \"quoted\"");
    EXPECT_EQ(Args("").optionalText("PATH"), "");
}

TEST(CommandArgs, NamesTheArgumentThatIsMissingOrMalformed) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { Args("").word("KEY"); }, "missing KEY"},
        {[] { Args("   ").text("TEXT"); }, "missing TEXT"},
        {[] { Args("1e999").number("SECONDS"); }, "SECONDS is not a number: 1e999"},
        {[] { Args("nan").number("X"); }, "X is not a number: nan"},
        {[] { Args("3x").number("X"); }, "X is not a number: 3x"},
        {[] { Args("7").integer("ID", 0, 6); }, "ID must be a whole number from 0 to 6: 7"},
        {[] { Args("2.5").integer("ID", 0, 6); }, "ID must be a whole number from 0 to 6: 2.5"},
        {[] { Args("\"open").text("TEXT"); },
         "TEXT starts with a quote but is not one JSON string: \"open"},
        {[] { Args("\"a\" b").text("TEXT"); },
         "TEXT starts with a quote but is not one JSON string: \"a\" b"},
        {[] {
             // The first number is read without error, so the message comes from end() finding the
             // 2 left over.
             Args a("1 2");
             a.number("X");
             a.end();
         },
         "unexpected argument: 2"},
    };
    for (const auto& [read, error] : cases) {
        EXPECT_EQ(errorOf(read), error);
    }
}

}  // namespace
}  // namespace headless
