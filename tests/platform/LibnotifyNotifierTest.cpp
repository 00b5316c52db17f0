#include "platform/LibnotifyNotifier.h"

#include <gtest/gtest.h>

#include "tests/engine/render/LogCapture.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

// With no session bus to reach, notifications fail quietly: false, one log line however
// many are tried, and withdrawing what was never shown is harmless.
TEST(LibnotifyNotifier, WithoutAServiceFallsBackQuietly) {
    platformtest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumora-bus");
    engine::test::LogCapture log;
    {
        platform::LibnotifyNotifier notifier("Lumora test");
        EXPECT_FALSE(notifier.show(1, "first"));
        EXPECT_FALSE(notifier.show(2, "second & <more>"));
        EXPECT_FALSE(notifier.show(1, "replacing"));
        notifier.withdraw(1);
        notifier.withdraw(3);
    }
    EXPECT_EQ(log.errors.size(), 0u);
    ASSERT_EQ(log.others.size(), 1u);
    EXPECT_NE(log.others[0].find("no desktop notification service"), std::string::npos);
}

}  // namespace
