#pragma once

#include <cstdint>
#include <string>

// Dates as the game shows them and hours as the notification window counts them.
// Both read the process-wide engine clock, so tests and headless runs can set the time.
namespace calendar {

// Japan is UTC+9 all year.
inline constexpr int kJapanOffsetSeconds = 32400;

// Today's date stamp "MM/DD" in the machine's local time zone.
std::string getDateString();
// The date stamp "MM/DD" of a Unix time in the local time zone.
std::string dateStringAt(std::int64_t unixSeconds);

// Hour of day (0..23) in Japan time at now + offset seconds.
int getDateHour(int offsetSeconds);
// Hour of day (0..23) in Japan time of a Unix time; times before 1970 count
// backwards from midnight, so the hour is never negative.
int japanHourAt(std::int64_t unixSeconds);

}  // namespace calendar
