/*
 * Checks two separate notions of time: getDateHour() gives the hour in Japan, while the date
 * stamps follow the local zone. A virtual clock installed for each test supplies the present time,
 * and ZoneGuard switches TZ inside a block, so the results do not depend on the machine.
 * dateStringAt() takes its time as an argument instead of from the clock.
 */
#include "game/Calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/Clock.h"

namespace {

// Sets TZ for one test and restores the process's zone afterwards.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        // The old value is copied into a string first, because setenv() may invalidate the pointer
        // getenv() returned.
        if (const char* old = std::getenv("TZ"))
            old_ = old, hadOld_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

class CalendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = std::make_shared<engine::VirtualClock>(0);
        engine::Clock::install(clock_);
    }
    void TearDown() override { engine::Clock::install(nullptr); }
    std::shared_ptr<engine::VirtualClock> clock_;
};

// 2026-12-24 13:59:59 UTC is 22:59:59 in Japan.
constexpr std::int64_t kJust2259Japan = 1766584799;

}  // namespace

TEST_F(CalendarTest, JapanHourAroundTheNotificationWindow) {
    struct Case {
        std::int64_t now;
        int offset;
        int hour;
    };
    // Japan is 32400 s ahead of UTC. For -32401 the sum is -1, which must wrap to 23; for
    // 2147483647 it passes the signed 32-bit range, so the arithmetic has to be wider.
    const Case cases[] = {
        {kJust2259Japan, 0, 22},
        {kJust2259Japan + 1, 0, 23},
        {kJust2259Japan, 1, 23},
        {kJust2259Japan - 15 * 3600 + 1, 0, 8},  // 08:00:00
        {kJust2259Japan - 15 * 3600, 0, 7},      // 07:59:59
        {0, 0, 9},                               // the epoch is 09:00 in Japan
        {-32400, 0, 0},
        {-32401, 0, 23},         // before 1970 the hour stays in 0..23
        {2147483647, 0, 12},     // 2038-01-19 03:14:07 UTC
        {2147483647, 3600, 13},  // past the 32-bit limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        clock_->setUnixSeconds(c.now);
        EXPECT_EQ(calendar::getDateHour(c.offset), c.hour);
    }
}

TEST_F(CalendarTest, DateStampFollowsTheLocalZoneNotJapan) {
    // 2026-12-24 23:30 UTC is already the 25th in Japan.
    clock_->setUnixSeconds(1766619000);
    {
        ZoneGuard zone("UTC");
        EXPECT_EQ(calendar::getDateString(), "12/24");
    }
    {
        ZoneGuard zone("Asia/Tokyo");
        EXPECT_EQ(calendar::getDateString(), "12/25");
    }
    {
        // New York is five hours behind UTC in winter, so this midnight falls at 19:00 on the
        // 31st.
        ZoneGuard zone("America/New_York");
        EXPECT_EQ(calendar::dateStringAt(1767225600), "12/31") << "2027-01-01 00:00 UTC";
    }
}
