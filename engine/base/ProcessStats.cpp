#include "engine/base/ProcessStats.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::process {

namespace {

// The start time, field 22 of /proc/self/stat, in seconds since boot; negative when
// unknown. The second field (the command name) may hold spaces and parentheses, so the
// fields are counted from its closing parenthesis.
double startSecondsSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Fields 3 to 21, then the start time.
    for (int i = 3; i <= 21 && (fields >> field); ++i) {
    }
    unsigned long long ticks = 0;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!(fields >> ticks) || perSecond <= 0) {
        return -1;
    }
    return static_cast<double>(ticks) / static_cast<double>(perSecond);
}

}  // namespace

double millisecondsSinceStart() {
    static const double start = startSecondsSinceBoot();
    static const auto firstCall = std::chrono::steady_clock::now();
    timespec now{};
    if (start >= 0 && ::clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double seconds =
            static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
        if (seconds >= start) {
            return (seconds - start) * 1000.0;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstCall)
        .count();
}

long peakResidentKilobytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

}  // namespace engine::process
