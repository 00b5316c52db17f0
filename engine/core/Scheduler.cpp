/*
 * Runs per-frame callbacks, then timers, then tasks posted from other threads, all from one
 * update() call per frame. Scheduling adds heap-allocated entries to the timer and update lists;
 * cancelling flags them, and erasing waits while update() is walking those lists, so callbacks can
 * change either one. advance() decides how many calls a timer owes for a frame. The task queue has
 * its own mutex, while the timer, update and pause lists have no lock and belong to the main
 * thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    // The old timer is flagged, not erased, because this may run inside its own callback while
    // advance() still holds a reference to it. find() skips flagged timers, so the new one takes
    // over the key at once.
    if (Timer* existing = find(key, target))
        existing->cancelled = true;
    auto timer = std::make_unique<Timer>();
    timer->id = nextId_++;
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0f, interval);
    timer->delay = delay < 0 ? timer->interval : delay;
    timer->repeat = repeat;
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval,
                         const std::string& key) {
    schedule(std::move(fn), target, interval, kRepeatForever, -1.0f, key);
}

void Scheduler::scheduleOnce(SchedulerFunc fn, const void* target, float delay,
                             const std::string& key) {
    schedule(std::move(fn), target, 0.0f, 0, delay, key);
}

void Scheduler::scheduleUpdate(SchedulerFunc fn, const void* target, int priority) {
    unscheduleUpdate(target);
    auto entry =
        std::make_unique<UpdateEntry>(UpdateEntry{target, priority, nextId_++, std::move(fn)});
    // upper_bound finds the first entry with a higher priority, so equal ones keep their order of
    // arrival: adding 0 to 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : updates_) {
        if (e->target == target)
            e->cancelled = true;
    }
    // update() walks raw pointers to these entries, so they must not be freed while it runs; it
    // erases the flagged ones itself at the end.
    if (!updating_) {
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                      [](const auto& e) { return e->cancelled; }),
                       updates_.end());
    }
}

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) {
    for (auto& t : timers_) {
        if (!t->cancelled && t->target == target && t->key == key)
            return t.get();
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    for (const auto& t : timers_) {
        if (!t->cancelled && t->target == target && t->key == key)
            return t.get();
    }
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target))
        t->cancelled = true;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target)
            t->cancelled = true;
    }
    unscheduleUpdate(target);
    // The pause is forgotten too, or a new object allocated at the same address would start out
    // paused.
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_)
        t->cancelled = true;
    for (auto& e : updates_)
        e->cancelled = true;
    pausedTargets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target))
        pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target),
                         pausedTargets_.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

// With interval and delay 0.5 and a dt of 1.2, this fires twice and carries 0.2 over to the next
// frame.
void Scheduler::advance(Timer& timer, float dt) {
    timer.elapsed += dt;
    // Fire once per elapsed period so a long frame does not lose calls. The callback
    // may cancel this very timer (or replace it), which ends the loop.
    for (;;) {
        // The tolerance absorbs the rounding of float frame times.
        double due = timer.firstDone ? timer.interval : timer.delay;
        if (timer.elapsed + 1e-6 < due || timer.cancelled)
            return;
        // Within the tolerance the difference can fall just below zero, hence the clamp.
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        bool last;
        if (!timer.firstDone) {
            timer.firstDone = true;
            last = timer.repeat == 0;
        } else if (timer.repeat == kRepeatForever) {
            last = false;
        } else {
            // With repeat 2 the first call leaves the count alone, the second lowers it to 1 and
            // the third to 0, which makes three calls in all.
            last = --timer.repeat == 0;
        }
        // Flagged before the call, so the callback already sees the key as free and can schedule
        // it again.
        if (last)
            timer.cancelled = true;
        // The function is copied so that it survives the timer being replaced inside it.
        SchedulerFunc fn = timer.fn;
        fn(timer.interval > 0 ? timer.interval : dt);
        if (last)
            return;
        // Without this return due would stay 0 and the loop would not end.
        if (timer.interval <= 0) {
            // Per-frame timers fire once per update.
            timer.elapsed = 0;
            return;
        }
    }
}

void Scheduler::update(float dt) {
    // A callback that calls update() again finds updating_ set and runs just the pending tasks.
    if (!updating_) {
        updating_ = true;
        // Entries are held by pointer, so one added or removed meanwhile does not move them.
        std::vector<UpdateEntry*> updates;
        updates.reserve(updates_.size());
        for (auto& e : updates_)
            updates.push_back(e.get());
        for (UpdateEntry* e : updates) {
            // Checked right before each call, since an earlier callback in this pass may have
            // cancelled or paused the entry.
            if (!e->cancelled && !isTargetPaused(e->target)) {
                SchedulerFunc fn = e->fn;
                fn(dt);
            }
        }
        // Timers added during this update start on the next one.
        const std::size_t count = timers_.size();
        for (std::size_t i = 0; i < count && i < timers_.size(); ++i) {
            Timer* timer = timers_[i].get();
            if (timer->cancelled || isTargetPaused(timer->target))
                continue;
            advance(*timer, dt);
        }
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const std::unique_ptr<Timer>& t) { return t->cancelled; }),
                      timers_.end());
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                      [](const auto& e) { return e->cancelled; }),
                       updates_.end());
        updating_ = false;
    }
    runPendingTasks();
}

void Scheduler::performFunctionInMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(taskMutex_);
    tasks_.push_back(Task{std::move(task), {}, false});
}

void Scheduler::performFunctionInMainThread(std::function<void()> task,
                                            std::weak_ptr<const void> guard) {
    std::lock_guard<std::mutex> lock(taskMutex_);
    tasks_.push_back(Task{std::move(task), std::move(guard), true});
}

std::size_t Scheduler::runPendingTasks() {
    std::deque<Task> batch;
    {
        // The lock covers just the swap. A task can then post another without deadlocking on the
        // mutex, and the new one lands in tasks_ for the next call.
        std::lock_guard<std::mutex> lock(taskMutex_);
        batch.swap(tasks_);
    }
    std::size_t ran = 0;
    for (Task& task : batch) {
        // The flag is separate from the pointer because an empty weak_ptr given as guard counts as
        // expired, and its task is skipped.
        if (task.guarded) {
            // Hold the owner alive for the duration of the task.
            std::shared_ptr<const void> owner = task.guard.lock();
            if (!owner)
                continue;
            task.fn();
        } else {
            task.fn();
        }
        ++ran;
    }
    return ran;
}

std::size_t Scheduler::pendingTaskCount() const {
    std::lock_guard<std::mutex> lock(taskMutex_);
    return tasks_.size();
}

}  // namespace engine
