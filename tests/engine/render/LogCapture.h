/*
 * Takes over the log sink for the length of a scope and sorts what arrives into errors and the
 * rest, which tests then search by substring.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::test {

// Collects the error lines logged while it lives, for tests that check a refusal was
// reported.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this object's address, so the object must not be copied and has to detach
        // itself before its vectors go.
        setLogSink([this](LogLevel level, const std::string&, const std::string& message) {
            if (level == LogLevel::Error) {
                errors.push_back(message);
            } else {
                others.push_back(message);
            }
        });
    }
    // Sets an empty sink instead of restoring an earlier one, so captures must follow one another,
    // not nest.
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool sawError(const std::string& fragment) const { return find(errors, fragment); }
    bool saw(const std::string& fragment) const {
        return find(errors, fragment) || find(others, fragment);
    }

    std::vector<std::string> errors;
    std::vector<std::string> others;

  private:
    static bool find(const std::vector<std::string>& lines, const std::string& fragment) {
        for (const std::string& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine::test
