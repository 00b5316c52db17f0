#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Time and counter sums over values read from the save, which may hold anything a
// 32-bit int can: computed in 64 bits and brought back to the int range at its ends
// instead of wrapping (an overdue wait of INT_MIN stays overdue after one more tick).
inline int saturatedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
