#include "engine/app/FrameLimiter.h"

#include <thread>

namespace rivulet::engine {

FrameLimiter::FrameLimiter()
    : FrameLimiter(Timing{[] { return Clock::now(); },
                          [](Clock::time_point until) { std::this_thread::sleep_until(until); }}) {}

FrameLimiter::FrameLimiter(Timing timing) : timing_(std::move(timing)) {}

FrameLimiter::Clock::time_point FrameLimiter::BeginFrame(int targetRate) {
    const int rate = targetRate > 0 ? targetRate : FallbackRate;
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    Clock::time_point now = timing_.now();
    if (started_) {
        // Measured from the last start, not from a fixed schedule: a late frame is not made
        // up by a burst of quick ones.
        const Clock::time_point due = lastStart_ + interval;
        // A sleep may wake a hair early on some systems: then it sleeps again.
        while (now < due) {
            timing_.sleepUntil(due);
            now = timing_.now();
        }
    }
    started_ = true;
    lastStart_ = now;
    return now;
}

} // namespace rivulet::engine
