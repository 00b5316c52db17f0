/*
 * Formats printf-style messages and hands them to one process-wide sink, or to stderr when none is
 * set. The public log functions pass their arguments to vlog(), which filters by level, formats
 * through vformat() and then delivers under the sink mutex. formatString() shares the same
 * formatter but skips the level and the sink.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// A function-local static is built on first use, so logging works even from the constructors of
// other static objects.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::atomic<int> minimumLevel{static_cast<int>(LogLevel::Debug)};

__attribute__((format(printf, 1, 0))) std::string vformat(const char* format, va_list args) {
    // Formatting uses up a va_list, so the first pass works on a copy and leaves args for the
    // second.
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminator: 255 characters still fit in the buffer, while 256 need the
    // second pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

__attribute__((format(printf, 3, 0))) void vlog(LogLevel level, const char* tag, const char* format,
                                                va_list args) {
    if (static_cast<int>(level) < minimumLevel.load(std::memory_order_relaxed))
        return;
    std::string message = vformat(format, args);
    // The lock is held while the sink runs, so a sink must not log or call setLogSink() itself:
    // the mutex is not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink& sink = currentSink();
    if (sink) {
        sink(level, tag, message);
    } else {
        std::fprintf(stderr, "%c/%s: %s\n", levelLetter(level), tag, message.c_str());
    }
}

}  // namespace

void setLogSink(LogSink sink) {
    // Waits for a line being delivered, so the old sink is no longer called once this returns.
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void setLogLevel(LogLevel minimum) {
    minimumLevel.store(static_cast<int>(minimum));
}

// Expects the enclosing function to name its parameters tag and format, with format last before
// the ellipsis, as va_start requires.
#define LUMORA_FORWARD_LOG(level)   \
    va_list args;                   \
    va_start(args, format);         \
    vlog(level, tag, format, args); \
    va_end(args)

void log(LogLevel level, const char* tag, const char* format, ...) {
    LUMORA_FORWARD_LOG(level);
}
void logDebug(const char* tag, const char* format, ...) {
    LUMORA_FORWARD_LOG(LogLevel::Debug);
}
void logInfo(const char* tag, const char* format, ...) {
    LUMORA_FORWARD_LOG(LogLevel::Info);
}
void logWarning(const char* tag, const char* format, ...) {
    LUMORA_FORWARD_LOG(LogLevel::Warning);
}
void logError(const char* tag, const char* format, ...) {
    LUMORA_FORWARD_LOG(LogLevel::Error);
}

#undef LUMORA_FORWARD_LOG

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vformat(format, args);
    va_end(args);
    return out;
}

}  // namespace engine
