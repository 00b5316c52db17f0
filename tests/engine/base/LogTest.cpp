/*
 * Sends messages through the log functions into a capturing sink and checks printf-style
 * formatting, text passed through unchanged, and the level filter.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, FormatsArgumentsAndKeepsOutsideTextVerbatim) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& tag, const std::string& message) {
        lines.push_back(tag + "|" + message);
    });
    const std::string outside = "%s%n%d 100%";
    engine::logInfo("main", "経過時間:%d", 42);
    // The text holds conversion specifiers, so it travels as an argument to "%s"; used as the
    // format it would ask for arguments nobody passed.
    engine::logWarning("net", "%s", outside.c_str());
    engine::logError("long", "%s", std::string(1000, 'x').c_str());
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::logDebug("main", "dropped");
    engine::setLogLevel(engine::LogLevel::Debug);
    // The sink captures the local vector by reference, so it is removed before an assertion can
    // end the test.
    engine::setLogSink(nullptr);

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "main|経過時間:42");
    EXPECT_EQ(lines[1], "net|" + outside);
    EXPECT_EQ(lines[2], "long|" + std::string(1000, 'x'));
    EXPECT_EQ(engine::formatString("%02d/%02d", 3, 7), "03/07");
}
