#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Shows and withdraws notifications on the desktop. The scheduler calls it from its
// timer thread only, one call at a time.
class Notifier {
  public:
    virtual ~Notifier() = default;
    // Shows text under id, replacing whatever is shown under id. False when no
    // notification service took it.
    virtual bool show(int id, const std::string& text) = 0;
    // Withdraws what is shown under id; nothing when nothing is.
    virtual void withdraw(int id) = 0;
};

// Local notifications on a timer of their own, since the frame loop stops while the
// game is in the background. A notification falls due delaySeconds after it was
// scheduled and is shown then if the game is in the background; one that falls due
// while the game is in the foreground is dropped, as the game then tells the player
// itself. Scheduling under an id replaces what was pending there; cancelling removes
// it and withdraws what is shown under the id. Notifications live as long as the
// scheduler: the destructor stops the timer thread and joins it.
//
// All methods may be called from any thread; the notifier is called from the timer
// thread only, never with the lock held, so a slow notification service never blocks
// the caller.
class NotificationScheduler {
  public:
    explicit NotificationScheduler(std::unique_ptr<Notifier> notifier);
    ~NotificationScheduler();

    NotificationScheduler(const NotificationScheduler&) = delete;
    NotificationScheduler& operator=(const NotificationScheduler&) = delete;

    void schedule(int id, const std::string& text, int delaySeconds);
    void cancel(int id);
    void setInBackground(bool inBackground);
    // Scheduled and not yet due, shown, dropped or cancelled.
    std::size_t pendingCount() const;

  private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Pending {
        std::string text;
        TimePoint due;
    };

    void run();

    std::unique_ptr<Notifier> notifier_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, Pending> pending_;
    std::vector<int> withdrawals_;  // in the order the cancels came
    bool inBackground_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace platform
