// The frame limiter on a simulated clock: whatever the frames cost, no frame starts
// sooner than one interval after the one before, and the waiting is done asleep.
#include "engine/app/FrameLimiter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace rivulet::engine {
namespace {

using Clock = FrameLimiter::Clock;
using std::chrono::microseconds;

// A clock that moves only when the frame "works" or the limiter sleeps. Its sleeps may
// wake a little early, as some systems' do.
struct SimulatedTime {
    Clock::time_point now{std::chrono::hours(1)};
    int sleeps = 0;
    microseconds earlyWake{0};

    FrameLimiter Limiter() {
        return FrameLimiter({[this] { return now; },
                             [this](Clock::time_point until) {
                                 ++sleeps;
                                 // Even an early wake takes a little time.
                                 now = std::max(now + microseconds(50), until - earlyWake);
                             }});
    }
};

TEST(FrameLimiter, NeverStartsFramesFasterThanTheTargetWhateverTheyCost) {
    const struct {
        const char* what;
        int target;
        std::vector<int> workMicroseconds; // repeated for 120 frames
        microseconds earlyWake;
    } cases[] = {
        {"cheap frames at 60", 60, {300}, microseconds(0)},
        {"cheap frames at 15", 15, {300}, microseconds(0)},
        {"frames that miss now and then", 60, {2000, 25000, 1000, 40000, 500}, microseconds(0)},
        {"every frame slower than the target", 30, {50000}, microseconds(0)},
        {"a sleep that wakes early", 60, {1000}, microseconds(700)},
        {"no target set", 0, {100}, microseconds(0)},
    };
    for (const auto& test : cases) {
        SimulatedTime time;
        time.earlyWake = test.earlyWake;
        FrameLimiter limiter = time.Limiter();
        const int rate = test.target > 0 ? test.target : FrameLimiter::FallbackRate;
        const auto interval =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        Clock::time_point previous = limiter.BeginFrame(test.target);
        for (int frame = 0; frame < 120; ++frame) {
            time.now += microseconds(
                test.workMicroseconds[static_cast<size_t>(frame) % test.workMicroseconds.size()]);
            const Clock::time_point start = limiter.BeginFrame(test.target);
            ASSERT_GE(start - previous, interval) << test.what << ", frame " << frame;
            previous = start;
        }
    }
}

TEST(FrameLimiter, WaitsAsleepAndNotAtAllAfterASlowFrame) {
    SimulatedTime time;
    FrameLimiter limiter = time.Limiter();
    const Clock::time_point first = limiter.BeginFrame(50);
    time.now += microseconds(1000);
    EXPECT_EQ(limiter.BeginFrame(50), first + microseconds(20000));
    EXPECT_EQ(time.sleeps, 1) << "one sleep to the due time, no polling";

    time.now += microseconds(80000);
    const Clock::time_point late = time.now;
    EXPECT_EQ(limiter.BeginFrame(50), late) << "a frame that is already late starts at once";
    EXPECT_EQ(time.sleeps, 1);
}

} // namespace
} // namespace rivulet::engine
