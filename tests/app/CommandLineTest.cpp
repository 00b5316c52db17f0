/*
 * Checks how command-line arguments become a CommandLine value, one parse per case and with no
 * state shared between cases. A refused argument list shows up as text in the error field, and an
 * accepted one leaves it empty, so the tests read error first and the parsed fields after. The
 * error texts are compared whole, so rewording a message means changing it here too.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, ParsesOptionsAndRejectsWhatItDoesNotKnow) {
    // Covers both spellings of a value: as the next argument (--save-dir /tmp/s) and joined by an
    // equals sign (--data-dir=/d).
    CommandLine a = CommandLine::parse({"--headless", "--save-dir", "/tmp/s", "--data-dir=/d"});
    EXPECT_TRUE(a.error.empty());
    EXPECT_TRUE(a.headless);
    EXPECT_EQ(a.saveDir, "/tmp/s");
    EXPECT_EQ(a.dataDir, "/d");

    EXPECT_EQ(CommandLine::parse({"--save-dir"}).error, "--save-dir needs a value");
    EXPECT_EQ(CommandLine::parse({"--fullscreen"}).error, "unknown option: --fullscreen");
    EXPECT_TRUE(CommandLine::parse({"-h"}).help);
}

TEST(CommandLine, ReadsTheHeadlessOptionsAndChecksTheirValues) {
    CommandLine a =
        CommandLine::parse({"--headless", "--seed", "42", "--clock=1780317000", "--tz",
                            "Asia/Tokyo", "--screenshots", "shots", "--script", "run.txt",
                            "--config", "my.conf", "--book", "books/a/settings.plist"});
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.seed, 42u);
    EXPECT_EQ(a.clock, 1780317000);
    EXPECT_EQ(a.timeZone, "Asia/Tokyo");
    EXPECT_EQ(a.screenshotDir, "shots");
    EXPECT_EQ(a.script, "run.txt");
    EXPECT_EQ(a.configFile, "my.conf");
    EXPECT_EQ(a.book, "books/a/settings.plist");
    // An unset clock must stay distinct from 0, which is itself in the accepted range.
    EXPECT_FALSE(CommandLine::parse({"--headless"}).clock) << "the default is the caller's";

    // 2147483648 is one above the largest accepted clock, 2^31 - 1. The rows without --headless
    // carry otherwise acceptable values, such as 5 for --clock, so only the missing option can
    // cause their error.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--headless", "--seed", "-1"}, "--seed needs a whole number from 0: -1"},
        {{"--headless", "--seed", "12x"}, "--seed needs a whole number from 0: 12x"},
        {{"--headless", "--clock", "soon"},
         "--clock needs Unix seconds from 0 to 2147483647: soon"},
        {{"--headless", "--clock", "2147483648"},
         "--clock needs Unix seconds from 0 to 2147483647: 2147483648"},
        {{"--headless", "--tz", "Mars/Olympus"}, "--tz: no such time zone: Mars/Olympus"},
        {{"--headless", "--tz", "../../etc/passwd"}, "--tz: no such time zone: ../../etc/passwd"},
        {{"--clock", "5"}, "--clock needs --headless"},
        {{"--script", "x"}, "--script needs --headless"},
        {{"--book", "b/settings.plist"}, "--book needs --headless"},
        {{"--window"}, "--window needs --headless"},
        {{"--headless", "--book", "b/book.plist"},
         "--book: the file must be named settings.plist: b/book.plist"},
    };
    for (const auto& [args, error] : bad) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(CommandLine::parse(args).error, error);
    }
    EXPECT_TRUE(isKnownTimeZone("UTC"));
    // A POSIX zone rule counts its offset westwards, so JST-9 means nine hours ahead of UTC.
    EXPECT_TRUE(isKnownTimeZone("JST-9"));
}

TEST(CommandLine, DevRunsInTheWindowOrHeadlessOnTheStoryFolderItIsGiven) {
    CommandLine a = CommandLine::parse({"--dev", "--story-dir", "my/story"});
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.dev);
    EXPECT_FALSE(a.headless);
    EXPECT_EQ(a.storyDir, "my/story");
    // --dev is accepted without --story-dir, though --story-dir is refused without --dev.
    EXPECT_EQ(CommandLine::parse({"--headless", "--dev"}).error, "");
    EXPECT_EQ(CommandLine::parse({"--story-dir", "my/story"}).error, "--story-dir needs --dev");
    EXPECT_EQ(CommandLine::parse({"--headless", "--dev", "--book", "b/settings.plist"}).error,
              "--book and --dev cannot be used together: --dev plays the book it compiles");
}
