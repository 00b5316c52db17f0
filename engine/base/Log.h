#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives every log line; the default sink writes "L/tag: message" to stderr.
using LogSink =
    std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;

// Replaces the sink (an empty function restores the default). Safe from any thread.
void setLogSink(LogSink sink);
// Lines below this level are dropped before formatting.
void setLogLevel(LogLevel minimum);

// printf-style logging under a tag. The format is always a literal of ours: text that
// comes from outside is passed as an argument ("%s"), never as the format.
void log(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// snprintf into a std::string of any length.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
