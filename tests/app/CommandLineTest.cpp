#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, ParsesOptionsAndRejectsWhatItDoesNotKnow) {
    CommandLine a = CommandLine::parse({"--headless", "--save-dir", "/tmp/s", "--data-dir=/d"});
    EXPECT_TRUE(a.error.empty());
    EXPECT_TRUE(a.headless);
    EXPECT_EQ(a.saveDir, "/tmp/s");
    EXPECT_EQ(a.dataDir, "/d");

    EXPECT_EQ(CommandLine::parse({"--save-dir"}).error, "--save-dir needs a value");
    EXPECT_EQ(CommandLine::parse({"--fullscreen"}).error, "unknown option: --fullscreen");
    EXPECT_TRUE(CommandLine::parse({"-h"}).help);
}
