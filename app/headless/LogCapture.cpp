/*
 * Stores the engine's log lines in a bounded queue until a command takes them. The sink installed
 * by the constructor passes each line to add, while take and contains read the same queue; one
 * mutex guards the queue and the drop count.
 */
#include "app/headless/LogCapture.h"

#include <cstdio>

namespace headless {

LogCapture::LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& tag,
                              const std::string& message) { add(level, tag, message); });
}

// The sink holds this, so it has to be replaced before the members are destroyed.
LogCapture::~LogCapture() {
    engine::setLogSink({});
}

void LogCapture::add(engine::LogLevel level, const std::string& tag, const std::string& message) {
    if (level == engine::LogLevel::Error)
        std::fprintf(stderr, "E/%s: %s\n", tag.c_str(), message.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    // Makes room before adding. After 20003 lines without a take, the newest 20000 remain and
    // dropped_ is 3.
    if (lines_.size() == kCapacity) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(Line{level, tag, message});
}

std::vector<LogCapture::Line> LogCapture::take(std::size_t& dropped) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Line> out(std::make_move_iterator(lines_.begin()),
                          std::make_move_iterator(lines_.end()));
    // Moving the lines out leaves emptied elements behind, so the queue still has to be cleared.
    lines_.clear();
    dropped = dropped_;
    dropped_ = 0;
    return out;
}

bool LogCapture::contains(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Line& line : lines_) {
        if (line.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

const char* LogCapture::levelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return "debug";
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace headless
