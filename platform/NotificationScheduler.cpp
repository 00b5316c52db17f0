/*
 * Callers only change the shared state under mutex_ and signal wake_; the timer thread in run()
 * decides what to do about it and makes the notifier calls. Each pass looks at withdrawals first,
 * then at stopping_, then at entries that are due, and sleeps only when it found none of these.
 * Because the lock is released around notifier calls, the loop starts over after them instead of
 * relying on what it read before.
 */
#include "platform/NotificationScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace platform {
namespace {
constexpr const char* kTag = "Notification";
}

NotificationScheduler::NotificationScheduler(std::unique_ptr<Notifier> notifier)
    : notifier_(std::move(notifier)), thread_([this] { run(); }) {}

NotificationScheduler::~NotificationScheduler() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// A negative delay counts as 0, so the entry is due at the next pass. The wake-up matters when the
// new entry is the earliest: a thread sleeping towards an entry 60 seconds away must shorten its
// wait for one due in 5.
void NotificationScheduler::schedule(int id, const std::string& text, int delaySeconds) {
    const TimePoint due =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::max(delaySeconds, 0));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[id] = Pending{text, due};
    }
    wake_.notify_one();
}

void NotificationScheduler::cancel(int id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.erase(id);
        // Queued even when nothing was pending, since the notification may already be on screen.
        withdrawals_.push_back(id);
    }
    wake_.notify_one();
}

void NotificationScheduler::setInBackground(bool inBackground) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inBackground_ = inBackground;
    }
    wake_.notify_one();
}

std::size_t NotificationScheduler::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void NotificationScheduler::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Withdrawals go first, so a cancel followed by a new notification under the
        // same id never withdraws the new one.
        if (!withdrawals_.empty()) {
            const std::vector<int> ids = std::exchange(withdrawals_, {});
            lock.unlock();
            for (int id : ids) {
                notifier_->withdraw(id);
            }
            lock.lock();
            continue;
        }
        // Tested after the withdrawals, so cancels made before destruction still reach the
        // notifier, while pending entries are discarded unshown.
        if (stopping_) {
            return;
        }

        const TimePoint now = std::chrono::steady_clock::now();
        std::vector<std::pair<int, std::string>> due;
        TimePoint next = TimePoint::max();
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.due > now) {
                next = std::min(next, it->second.due);
                ++it;
                continue;
            }
            if (inBackground_) {
                due.emplace_back(it->first, std::move(it->second.text));
            } else {
                engine::logInfo(kTag, "notification %d fell due in the foreground; not shown",
                                it->first);
            }
            it = pending_.erase(it);
        }
        if (!due.empty()) {
            lock.unlock();
            for (const auto& [id, text] : due) {
                notifier_->show(id, text);
            }
            lock.lock();
            // Callers may have changed pending_ during the unlocked calls, so next may be stale. A
            // cancel that arrived meanwhile is withdrawn on the coming pass, after the show.
            continue;
        }
        // Woken by any change; a spurious wake-up only runs the loop once more.
        if (next == TimePoint::max()) {
            wake_.wait(lock);
        } else {
            wake_.wait_until(lock, next);
        }
    }
}

}  // namespace platform
