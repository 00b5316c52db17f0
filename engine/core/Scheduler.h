#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float dt)>;

// Timers driven by the frame loop, plus a queue of tasks that any thread may post
// for the main thread. A timer is identified by (target, key); targets are opaque
// pointers (usually a node), and a node unschedules everything of its own when it
// goes away. Callbacks may schedule and unschedule freely, themselves included.
class Scheduler {
  public:
    // repeat value for a timer that runs until unscheduled.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn every interval seconds (every frame when interval is 0), the first time
    // after delay seconds (after interval when delay is negative), and then repeat more
    // times (kRepeatForever: until unscheduled). Scheduling an existing (target, key)
    // replaces that timer.
    void schedule(SchedulerFunc fn, const void* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    // Every interval seconds until unscheduled.
    void schedule(SchedulerFunc fn, const void* target, float interval, const std::string& key);
    // Once, after delay seconds.
    void scheduleOnce(SchedulerFunc fn, const void* target, float delay, const std::string& key);

    // Calls fn once per update, before the timers, in ascending priority order (equal
    // priorities in the order they were added). One per target; scheduling again
    // replaces it.
    void scheduleUpdate(SchedulerFunc fn, const void* target, int priority);
    void unscheduleUpdate(const void* target);

    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // A paused target's timers keep their state but do not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every timer by dt seconds (a timer that fell behind fires once per
    // elapsed interval, each call seeing the interval as its dt), then runs the tasks
    // queued for the main thread. Called once per frame on the main thread.
    void update(float dt);

    // Thread-safe: queues a task for the main thread's next update.
    void performFunctionInMainThread(std::function<void()> task);
    // As above, but the task is skipped if guard has expired by the time it runs
    // (the object it belongs to is gone).
    void performFunctionInMainThread(std::function<void()> task, std::weak_ptr<const void> guard);
    // Runs the queued tasks now (tasks queued while running wait for the next call).
    // Returns how many ran.
    std::size_t runPendingTasks();
    std::size_t pendingTaskCount() const;

  private:
    struct Timer {
        std::uint64_t id;
        const void* target;
        std::string key;
        SchedulerFunc fn;
        float interval;
        float delay;      // seconds before the first call
        unsigned repeat;  // calls left after the first (kRepeatForever: endless)
        bool firstDone = false;
        double elapsed = 0;  // double, so 60 frames of 1/60 s add up to a full second
        bool cancelled = false;
    };
    struct Task {
        std::function<void()> fn;
        std::weak_ptr<const void> guard;
        bool guarded;
    };

    struct UpdateEntry {
        const void* target;
        int priority;
        std::uint64_t order;
        SchedulerFunc fn;
        bool cancelled = false;
    };

    Timer* find(const std::string& key, const void* target);
    const Timer* find(const std::string& key, const void* target) const;
    void advance(Timer& timer, float dt);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // kept sorted by (priority, order)
    std::vector<const void*> pausedTargets_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;

    mutable std::mutex taskMutex_;
    std::deque<Task> tasks_;
};

}  // namespace engine
