#pragma once
// A development aid: a corner text with the mean time the frames take to make and the frame
// rate the game asks for, refreshed twice a second. It sits on a development-only object.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rivulet::engine {
class UiText;
}

namespace rivulet::game {

class PerformanceStats;

class FrameTimeReadout : public engine::Behaviour {
public:
    engine::Ref<engine::UiText> text;
    engine::Ref<PerformanceStats> stats;

    // Builds the readout in a canvas of its own, marked as a development object.
    static FrameTimeReadout* Build(PerformanceStats& stats);

protected:
    void Start() override;

private:
    engine::Routine Refresh();
};

} // namespace rivulet::game
