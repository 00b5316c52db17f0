#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Options of the lumora program.
struct CommandLine {
    // The simulated time a headless run starts at unless --clock says otherwise:
    // 2026-06-01 03:00:00 UTC, which is 12:00 in Japan (inside the notification window).
    static constexpr std::int64_t kDefaultClock = 1780282800;
    static constexpr std::uint64_t kDefaultSeed = 1;
    // The last second the save store can hold (it keeps times as 32-bit ints).
    static constexpr std::int64_t kLatestClock = 2147483647;

    bool headless = false;
    bool help = false;
    bool dev = false;                   // rebuild the book whenever the story source changes
    bool window = false;                // headless: draw and time every frame in a window
    std::string saveDir;                // directory of the save store; "" for the default location
    std::string dataDir;                // resource root holding res/; "" for the default
    std::string configFile;             // settings file; "" for the default one, if it exists
    std::optional<std::uint64_t> seed;  // seeds the game's random source
    std::optional<std::int64_t> clock;  // headless: Unix seconds the virtual clock starts at
    std::string timeZone;               // TZ for the process; "" leaves it as it is
    std::string screenshotDir;          // headless: where relative screenshot files go
    std::string script;                 // headless: command file; "" reads standard input
    std::string book;                   // headless: scenario book to play instead of res/'s
    std::string storyDir;               // --dev: the story source; "" for the source tree's
    std::string error;                  // set when the arguments could not be understood

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};

// Whether zone names a time zone the C library can load: a name of the system's zone
// database ("Asia/Tokyo", "UTC") or a POSIX rule with an offset ("JST-9"). glibc takes
// any other TZ value silently as UTC, which would turn a typo into wrong dates.
bool isKnownTimeZone(const std::string& zone);
