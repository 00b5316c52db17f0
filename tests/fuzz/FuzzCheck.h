#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzz targets hold on every input: when it does not hold, the target
// says which and aborts, which libFuzzer reports as a crash and keeps the input.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : lumora::fuzz::fail(#condition, __FILE__, __LINE__))

namespace lumora::fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace lumora::fuzz
