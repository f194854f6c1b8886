#pragma once
// Keeps the started routines of a world and resumes them once per frame, after Update.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace rivulet::engine {

class World;

class RoutineRunner {
public:
    explicit RoutineRunner(World& world) : world_(world) {}
    ~RoutineRunner();

    // Takes the routine, runs its first step now, and keeps it if it is still waiting.
    std::shared_ptr<RoutineState> Start(Routine routine, Behaviour* owner);
    // The routine pass of one frame.
    void ResumeAll();
    // Releases the frames of stopped routines that are not running.
    void Collect();
    void Stop(RoutineState& state);

    int Count() const { return static_cast<int>(states_.size()); }

private:
    bool IsReady(Routine::promise_type& promise);
    void Resume(RoutineState& state);

    World& world_;
    std::vector<std::shared_ptr<RoutineState>> states_;
};

} // namespace rivulet::engine
