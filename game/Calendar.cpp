/*
 * Turns Unix seconds, given or read from the engine clock, into a local month/day stamp or an hour
 * of the day in Japan.
 */
#include "game/Calendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"

namespace calendar {

std::string dateStringAt(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "00/00";
    char buf[32];
    // tm_mon counts from 0, so January needs the + 1 to print as 01.
    std::snprintf(buf, sizeof buf, "%02d/%02d", local.tm_mon + 1, local.tm_mday);
    return buf;
}

std::string getDateString() {
    return dateStringAt(engine::Clock::get().unixSeconds());
}

int japanHourAt(std::int64_t unixSeconds) {
    // 64-bit arithmetic keeps the result right past 2038.
    std::int64_t hours = (unixSeconds + kJapanOffsetSeconds) / 3600;
    // Unix time -32401 gives a sum of -1: the division yields 0, the decrement -1, and the wrap
    // below 23.
    if (unixSeconds + kJapanOffsetSeconds < 0 && (unixSeconds + kJapanOffsetSeconds) % 3600 != 0) {
        --hours;  // floor, not truncation, before 1970
    }
    int hour = static_cast<int>(hours % 24);
    return hour < 0 ? hour + 24 : hour;
}

int getDateHour(int offsetSeconds) {
    return japanHourAt(engine::Clock::get().unixSeconds() + offsetSeconds);
}

}  // namespace calendar
