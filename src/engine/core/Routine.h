#pragma once
// Frame-stepped routines: C++20 coroutines owned by a Behaviour, written to read like the
// steps they perform.
//
//   Routine Behaviourish::FadeIn() {
//       co_await Seconds{0.5f};      // wait half a second of game time
//       co_await NextFrame{};        // wait one frame
//       co_await WaitUntil{[this] { return ready; }};
//       co_await PulseOnce();        // run another routine to its end
//   }
//
// The vocabulary and its edge cases:
// - Starting a routine (Behaviour::StartRoutine) runs it at once up to its first wait.
// - Waits resume in the world's routine pass, which runs after every Update of the frame.
//   A routine never resumes in the frame in which it began to wait.
// - NextFrame: resumes in the next frame's routine pass.
// - Seconds{s}: the clock starts with the next frame; each frame adds its scaled frame
//   time, and the routine resumes in the first frame where the sum reaches s. Seconds{0}
//   (or less) behaves like NextFrame. At time scale 0 it never resumes.
// - SecondsRealtime{s}: the same with unscaled frame time.
// - WaitUntil{pred}: continues at once when pred is already true; otherwise pred is
//   checked in each later routine pass and the routine resumes in the first where it holds.
// - co_await OtherRoutine(): the child starts at once, inside the same step, and the
//   parent continues in the same step in which the child ends.
// - co_await handle: waits for a routine started separately; continues at once when that
//   routine has already ended or was stopped.
// - A routine stops when its handle's Stop() is called, when its owner is disabled,
//   deactivated or destroyed, or when the owner calls StopAllRoutines. A stopped routine
//   never resumes; its frame is released at a safe point.
// Routines are member functions; lambdas with captures must not be coroutines unless the
// closure outlives the routine.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace rivulet::engine {

class Behaviour;
class RoutineRunner;
struct RoutineState;

struct NextFrame {};
struct Seconds {
    float value = 0;
};
struct SecondsRealtime {
    float value = 0;
};
// The condition of a WaitUntil may capture only plain values: `this`, pointers, numbers,
// enumerations (it must be trivially copyable, and small). Keep anything that owns (a Ref,
// a string, a shared pointer) in the behaviour's fields and capture `this`. This is
// checked when the routine is compiled; it keeps routines clear of a g++ 12 fault that
// destroys temporaries inside a co_await expression twice.
class WaitUntil {
public:
    static constexpr std::size_t kCaptureBytes = 48;

    template <class Condition>
    requires std::is_invocable_r_v<bool, const Condition&> WaitUntil(Condition condition) {
        static_assert(std::is_trivially_copyable_v<Condition> && std::is_trivially_destructible_v<Condition>,
                      "a WaitUntil condition may capture only this, pointers and numbers");
        static_assert(sizeof(Condition) <= kCaptureBytes && alignof(Condition) <= alignof(std::max_align_t),
                      "a WaitUntil condition captures too much; capture this and read fields");
        new (storage_) Condition(condition);
        call_ = [](const void* storage) -> bool { return (*static_cast<const Condition*>(storage))(); };
    }

    bool operator()() const { return call_(storage_); }

private:
    alignas(std::max_align_t) unsigned char storage_[kCaptureBytes];
    bool (*call_)(const void*);
};

class RoutineHandle;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child (see the header comment).
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a suspended routine waits for; kept in its promise and checked by the runner.
struct WaitState {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, Until, Child, Other };
    Kind kind = Kind::None;
    uint64_t sinceFrame = 0;
    double target = 0;
    double elapsed = 0;
    std::optional<WaitUntil> condition;
    std::weak_ptr<RoutineState> other;
};

struct Routine::promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Waits. Each records what the runner must see before resuming.
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Seconds wait);
    std::suspend_always await_transform(SecondsRealtime wait);
    // The awaiters below hold nothing but the promise: what they wait for is stored in the
    // promise itself, so no awaiter ever owns a callable or a shared pointer (g++ 12 can
    // destroy such awaiter temporaries of a co_await expression more than once).
    struct UntilAwaiter {
        promise_type* promise;
        bool await_ready();
        void await_suspend(std::coroutine_handle<>) {}
        void await_resume() {}
    };
    UntilAwaiter await_transform(const WaitUntil& wait);
    Routine&& await_transform(Routine&& child) { return std::move(child); }
    struct OtherAwaiter {
        promise_type* promise;
        bool await_ready();
        void await_suspend(std::coroutine_handle<>) {}
        void await_resume() {}
    };
    OtherAwaiter await_transform(const RoutineHandle& other);

    RoutineState* state = nullptr;  // the started routine this frame belongs to
    std::coroutine_handle<> parent; // resumed when this child ends
    promise_type* parentPromise = nullptr;
    WaitState wait;
};

// A started routine: the root frame, the innermost frame now waiting, and its owner.
struct RoutineState {
    Routine::Handle root;
    Routine::promise_type* innermost = nullptr;
    Behaviour* owner = nullptr;
    RoutineRunner* runner = nullptr;
    bool finished = false;
    bool stopped = false;
    bool running = false; // inside a resume right now
};

// A weak handle to a started routine. Empty handles are safe to use.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    // Stops the routine; it never resumes. Safe on an ended routine or an empty handle.
    void Stop();
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

} // namespace rivulet::engine
