#pragma once
// Holds the frame loop to a target rate: it sleeps (never spins) until the next frame is
// due, and a frame never starts sooner than one interval after the one before it, so the
// loop runs no faster than the target however the frames' costs vary. After a frame that
// took longer than an interval the next one starts at once.
//
// The clock is injectable so that tests can check the schedule without sleeping.

#include <chrono>
#include <functional>

namespace rivulet::engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    // The system's steady clock and a real sleep.
    FrameLimiter();
    explicit FrameLimiter(Timing timing);

    // Call as a frame starts; sleeps until it may start at `targetRate` frames a second
    // (60 when 0 or less) and returns the time it starts.
    Clock::time_point BeginFrame(int targetRate);

    static constexpr int FallbackRate = 60;

private:
    Timing timing_;
    bool started_ = false;
    Clock::time_point lastStart_{};
};

} // namespace rivulet::engine
