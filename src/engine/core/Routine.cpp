/*
 * Runs coroutines as routines that advance with the game's frames. Each root routine has a
 * RoutineState whose innermost pointer names the coroutine to resume next: awaiting a child moves
 * it down, and the child's end moves it back to the parent. Awaiting anything else records a wait
 * in the promise, which ResumeAll tests on later frames. Stopping sets a flag, and a coroutine
 * frame is destroyed only while it is not running. Behaviours keep a list of the routines they
 * started so that they can stop them together.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

namespace rivulet::engine {
namespace {

// Waits smaller than this count as reached; frame times summed in floats drift.
constexpr double kSecondsTolerance = 1e-6;

// Starts from a fresh WaitState so that no elapsed time, target or condition is left from the
// previous wait. The frame number recorded here keeps IsReady from passing the wait within the
// same frame.
void BeginWait(Routine::promise_type& promise, WaitState::Kind kind) {
    promise.wait = WaitState{};
    promise.wait.kind = kind;
    promise.wait.sinceFrame = World::Current().time.frameCount;
}

} // namespace

// --- Routine ---

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the other side leaves one owner for the coroutine frame, so it is destroyed
        // once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_ready() const noexcept {
    // An empty or finished child has nothing to run, so the parent carries on without suspending.
    return !handle_ || handle_.done();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) {
    // The parent arrives as an untyped handle. Rebuilding its promise is valid only because the
    // awaiting coroutine is itself a Routine.
    auto& parentPromise = std::coroutine_handle<promise_type>::from_address(parent.address()).promise();
    auto& child = handle_.promise();
    child.parent = parent;
    child.parentPromise = &parentPromise;
    // The child shares the root's state, so a nested child can move the same innermost pointer.
    child.state = parentPromise.state;
    parentPromise.wait = WaitState{};
    parentPromise.wait.kind = WaitState::Kind::Child;
    if (child.state) child.state->innermost = &child;
    // Returning the child's handle resumes it at once, so its first step runs in the same frame as
    // the await.
    return handle_;
}

// --- promise ---

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.parent) {
        // The parent becomes innermost again and its Child wait is cleared, then it resumes in
        // this same frame rather than on the next one.
        if (promise.state) promise.state->innermost = promise.parentPromise;
        promise.parentPromise->wait = WaitState{};
        return promise.parent;
    }
    if (promise.state) promise.state->finished = true;
    // A root has no one to return to, so control goes back to Resume. The finished frame stays
    // suspended until Start or Collect destroys it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game goes on.
    try {
        // Rethrows the current exception just to sort it by type. Once it is logged the coroutine
        // reaches its final suspend, so a parent waiting on a failed child goes on as after a
        // normal end.
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("A routine ended with an error: ") + error.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    BeginWait(*this, WaitState::Kind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds wait) {
    BeginWait(*this, WaitState::Kind::Seconds);
    this->wait.target = wait.value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsRealtime wait) {
    BeginWait(*this, WaitState::Kind::SecondsRealtime);
    this->wait.target = wait.value;
    return {};
}

Routine::promise_type::UntilAwaiter Routine::promise_type::await_transform(const WaitUntil& wait) {
    BeginWait(*this, WaitState::Kind::Until);
    this->wait.condition = wait;
    return {this};
}

bool Routine::promise_type::UntilAwaiter::await_ready() {
    WaitState& wait = promise->wait;
    // The condition is tried straight away, so one that already holds costs no frame.
    if (wait.condition && !(*wait.condition)()) return false;
    wait = WaitState{}; // release what the condition holds
    return true;
}

Routine::promise_type::OtherAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    BeginWait(*this, WaitState::Kind::Other);
    this->wait.other = other.State();
    return {this};
}

bool Routine::promise_type::OtherAwaiter::await_ready() {
    WaitState& wait = promise->wait;
    auto locked = wait.other.lock();
    // A routine whose state is gone counts as over, just like one that finished or was stopped.
    if (locked && !locked->finished && !locked->stopped) return false;
    wait = WaitState{};
    return true;
}

// --- handle ---

void RoutineHandle::Stop() {
    auto state = state_.lock();
    if (!state || state->stopped || state->finished) return;
    // The runner can free the coroutine frame as well; without one, only the flag is left to set.
    if (state->runner)
        state->runner->Stop(*state);
    else
        state->stopped = true;
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->finished && !state->stopped;
}

// --- runner ---

RoutineRunner::~RoutineRunner() {
    for (auto& state : states_) {
        // Flag and runner pointer change before the frame is destroyed, so a handle used from then
        // on finds the routine stopped and does not call into this runner.
        state->stopped = true;
        state->runner = nullptr;
        if (state->root) state->root.destroy();
        state->root = {};
    }
}

std::shared_ptr<RoutineState> RoutineRunner::Start(Routine routine, Behaviour* owner) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->root = routine.Release();
    state->owner = owner;
    state->runner = this;
    state->innermost = &state->root.promise();
    state->root.promise().state = state.get();
    // Runs the routine up to its first real wait before Start returns, which is why the state is
    // filled in completely first. A routine that ends within this step is never listed, and the
    // caller gets null.
    Resume(*state);
    if (state->finished || state->stopped) {
        state->root.destroy();
        state->root = {};
        state->finished = true;
        return nullptr;
    }
    states_.push_back(state);
    return state;
}

// Adds to the elapsed time as it tests, so it must be called at most once per routine and frame.
bool RoutineRunner::IsReady(Routine::promise_type& promise) {
    WaitState& wait = promise.wait;
    const uint64_t frame = world_.time.frameCount;
    // The frame in which a wait began does not count. With frames of 0.02 s, a wait of 0.05 s
    // begun in frame 10 holds 0.02 in frame 11 and 0.04 in frame 12, and is ready at 0.06 in frame
    // 13.
    if (frame <= wait.sinceFrame) return false;
    switch (wait.kind) {
    case WaitState::Kind::None:
    case WaitState::Kind::NextFrame:
        return true;
    case WaitState::Kind::Seconds:
        wait.elapsed += world_.time.deltaTime;
        return wait.elapsed + kSecondsTolerance >= wait.target;
    case WaitState::Kind::SecondsRealtime:
        wait.elapsed += world_.time.unscaledDeltaTime;
        return wait.elapsed + kSecondsTolerance >= wait.target;
    case WaitState::Kind::Until:
        return !wait.condition || (*wait.condition)();
    case WaitState::Kind::Other: {
        auto other = wait.other.lock();
        return !other || other->finished || other->stopped;
    }
    case WaitState::Kind::Child:
        return false; // the child is the innermost frame; it resumes instead
    }
    return false;
}

void RoutineRunner::Resume(RoutineState& state) {
    auto* promise = state.innermost;
    if (!promise) return;
    // While this is set, Stop only raises the flag: a routine may stop itself, and its frame must
    // not be destroyed underneath it.
    state.running = true;
    std::coroutine_handle<Routine::promise_type>::from_promise(*promise).resume();
    state.running = false;
}

void RoutineRunner::ResumeAll() {
    // Routines started during this pass wait for the next frame, so walk a snapshot.
    const auto snapshot = states_;
    for (const auto& state : snapshot) {
        // Tested again for each entry because a routine resumed earlier in this pass may have
        // stopped this one.
        if (state->stopped || state->finished || !state->innermost) continue;
        if (!IsReady(*state->innermost)) continue;
        Resume(*state);
    }
    Collect();
}

void RoutineRunner::Stop(RoutineState& state) {
    state.stopped = true;
    if (!state.running && state.root) {
        state.root.destroy();
        state.root = {};
        state.innermost = nullptr;
    }
}

void RoutineRunner::Collect() {
    for (auto& state : states_) {
        if ((state->stopped || state->finished) && !state->running && state->root) {
            // Destroying the root also releases a child Routine held in its frame, whose
            // destructor destroys the child's own frame.
            state->root.destroy();
            state->root = {};
            state->innermost = nullptr;
        }
    }
    // Also drops the entries whose frame Stop has already destroyed.
    std::erase_if(states_, [](const auto& state) { return !state->root; });
}

// --- behaviour ---

Behaviour::~Behaviour() {
    StopAllRoutines();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // On an inactive behaviour the routine is dropped without running and the handle is empty.
    if (!IsActiveAndEnabled()) return {};
    auto state = gameObject->GetWorld().Routines().Start(std::move(routine), this);
    if (!state) return {};
    if (!routines_) routines_ = std::make_unique<std::vector<std::shared_ptr<RoutineState>>>();
    // Ended routines are cleared out on each start, so the list does not grow with every routine
    // ever started.
    std::erase_if(*routines_, [](const auto& held) { return held->finished || held->stopped; });
    routines_->push_back(state);
    return RoutineHandle(state);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

void Behaviour::StopAllRoutines() {
    if (!routines_) return;
    // Works on a list of its own, because stopping can destroy frames, and destructors run there
    // could reach routines_.
    auto routines = std::move(*routines_);
    routines_->clear();
    for (auto& state : routines) {
        RoutineHandle(state).Stop();
        // A stopped routine that is still running stays with the runner until Collect, so it must
        // not keep a pointer to a behaviour that may be going away.
        state->owner = nullptr;
    }
}

void Behaviour::ReplaceRoutine(RoutineHandle& slot, Routine routine) {
    // The old routine is stopped before the new one takes its first step, so the two do not
    // overlap. If the new one ends in that step, the slot is left empty.
    slot.Stop();
    slot = StartRoutine(std::move(routine));
}

} // namespace rivulet::engine
