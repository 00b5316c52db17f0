#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/NotificationScheduler.h"

namespace platformtest {

// What a notifier was asked to do, shared with the test that waits for it (the
// notifier itself belongs to the scheduler, on its timer thread).
struct NotifierLog {
    struct Event {
        bool shown;  // false: withdrawn
        int id;
        std::string text;
        bool operator==(const Event&) const = default;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;

    // Waits, with a generous limit, until pred holds for the events so far.
    bool waitFor(const std::function<bool(const std::vector<Event>&)>& pred) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return pred(events); });
    }
    bool waitForCount(std::size_t count) {
        return waitFor([count](const std::vector<Event>& e) { return e.size() >= count; });
    }
    std::vector<Event> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

class RecordingNotifier final : public platform::Notifier {
  public:
    explicit RecordingNotifier(NotifierLog& log) : log_(log) {}
    bool show(int id, const std::string& text) override {
        record({true, id, text});
        return true;
    }
    void withdraw(int id) override { record({false, id, ""}); }

  private:
    void record(NotifierLog::Event event) {
        {
            std::lock_guard<std::mutex> lock(log_.mutex);
            log_.events.push_back(std::move(event));
        }
        log_.changed.notify_all();
    }
    NotifierLog& log_;
};

}  // namespace platformtest
