/*
 * Serves time through one replaceable process-wide clock. Readers load a raw atomic pointer, while
 * a separate shared_ptr keeps the installed clock alive; a null pointer selects the built-in
 * system clock.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> clock;
    return clock;
}

std::atomic<Clock*> activeClock{nullptr};

}  // namespace

Clock& Clock::get() {
    static SystemClock systemClock;
    Clock* active = activeClock.load(std::memory_order_acquire);
    return active ? *active : systemClock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    // The new pointer is published before the assignment below releases the old clock, and it must
    // be read before the move empties the argument.
    activeClock.store(clock.get(), std::memory_order_release);
    installedClock() = std::move(clock);
}

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::unixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(std::int64_t startUnixSeconds) : unixBase_(startUnixSeconds) {}

double VirtualClock::monotonicSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return elapsed_;
}

std::int64_t VirtualClock::unixSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The fraction stays in sinceUnixBase_, so two advances of 0.5 add one whole second.
    return unixBase_ + static_cast<std::int64_t>(std::floor(sinceUnixBase_));
}

void VirtualClock::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0))
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    elapsed_ += seconds;
    sinceUnixBase_ += seconds;
}

void VirtualClock::setUnixSeconds(std::int64_t unixSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    unixBase_ = unixSeconds;
    // Drops the pending fraction too, so the next second takes a full second of advance().
    sinceUnixBase_ = 0;
}

}  // namespace engine
