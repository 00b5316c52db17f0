#include "engine/store/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// value with precision digits after the point, in scientific or fixed notation.
std::string printed(bool scientific, int precision, double value) {
    char buf[64];
    const int n = scientific ? std::snprintf(buf, sizeof buf, "%.*e", precision, value)
                             : std::snprintf(buf, sizeof buf, "%.*f", precision, value);
    return n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<std::size_t>(n))
                                                     : std::string();
}

}  // namespace

std::string shortestFloatText(float value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0.0f)
        return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the same float (9 always do).
    std::string scientific;
    int digits = 1;
    for (; digits < 9; ++digits) {
        scientific = printed(true, digits - 1, value);
        if (std::strtof(scientific.c_str(), nullptr) == value)
            break;
    }
    scientific = printed(true, digits - 1, value);
    // The decimal exponent of the rounded value decides how many decimals fixed needs.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    const int decimals = digits - 1 - exponent;
    const std::string fixed = printed(false, decimals > 0 ? decimals : 0, value);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace engine
