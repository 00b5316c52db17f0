#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

// Source of frame time and wall-clock time. The game reads time only through the
// process-wide clock, so a headless run or a test can swap in a VirtualClock.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale with an arbitrary origin (frame timing).
    virtual double monotonicSeconds() const = 0;
    // Whole seconds since 1970-01-01 UTC.
    virtual std::int64_t unixSeconds() const = 0;

    // The process-wide clock: the system clock unless another was installed.
    static Clock& get();
    // Installs a clock for the whole process (nullptr restores the system clock).
    // Call while no other thread reads the clock.
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
  public:
    double monotonicSeconds() const override;
    std::int64_t unixSeconds() const override;
};

// A clock that stands still until told to move: both its monotonic and its Unix
// time advance only through advance(). Safe to read from any thread.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(std::int64_t startUnixSeconds = 1767225600);  // 2026-01-01 00:00 UTC

    double monotonicSeconds() const override;
    std::int64_t unixSeconds() const override;

    void advance(double seconds);
    // Moves the wall clock (as a user setting the device time would); monotonic time
    // is not affected.
    void setUnixSeconds(std::int64_t unixSeconds);

  private:
    mutable std::mutex mutex_;
    double elapsed_ = 0;         // monotonic seconds since construction
    std::int64_t unixBase_ = 0;  // Unix time last set
    double sinceUnixBase_ = 0;   // seconds advanced since then
};

}  // namespace engine
