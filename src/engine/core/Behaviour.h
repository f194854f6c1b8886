#pragma once
// A component that runs routines. The game's components derive from it.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace rivulet::engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Runs the routine at once up to its first wait (see Routine.h). Returns an empty
    // handle when the routine ended in that first step or when this behaviour is not
    // active and enabled (nothing is started then).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // The one-animation-at-a-time idiom: stops what `slot` holds and starts `routine` there.
    void ReplaceRoutine(RoutineHandle& slot, Routine routine);

private:
    friend class RoutineRunner;
    friend class Component;
    // The routines started here; made by the first one, as most behaviours never start any.
    std::unique_ptr<std::vector<std::shared_ptr<RoutineState>>> routines_;
};

} // namespace rivulet::engine
