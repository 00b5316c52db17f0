#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace headless {

// Keeps the engine's log lines for the "log" command while installed as the log sink,
// and still writes errors to standard error (standard output carries only replies).
// Lines may come from any thread. Only the newest kCapacity lines are kept, so a long
// run cannot grow without bound; the rest are counted as dropped.
class LogCapture {
  public:
    static constexpr std::size_t kCapacity = 20000;

    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string message;
    };

    // Installs the sink; the destructor restores the default one.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines since the last take, oldest first, and how many were dropped meanwhile.
    std::vector<Line> take(std::size_t& dropped);

    // Whether a line not yet taken holds text in its message.
    bool contains(const std::string& text);

    static const char* levelName(engine::LogLevel level);

  private:
    void add(engine::LogLevel level, const std::string& tag, const std::string& message);

    std::mutex mutex_;
    std::deque<Line> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace headless
