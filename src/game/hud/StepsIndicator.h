#pragma once
// Shows the turns left in a LimitedSteps level as a 3D number, pulsing when it changes.
// In the other modes it deactivates its object when it starts.

#include "engine/core/Object.h"
#include "game/rules/GameModeManager.h"
#include "game/widgets/Indicator.h"

namespace rivulet::engine {
class TextMesh;
}

namespace rivulet::game {

class StepsIndicator : public Indicator {
public:
    // After the rules, whose budgets it reads when it starts.
    static constexpr int kExecutionOrder = GameModeManager::kExecutionOrder + 10;

    engine::Ref<engine::TextMesh> counter; // the number shown

    // Handler of the rules' StepTickEvent: shows count (0 once the budget is overspent) and
    // pulses unless count is the full budget.
    void StepTick(int max, int count);
    // Nothing to reset: a restart's tick with the full budget already shows it.
    void ResetCounter() {}

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;
};

} // namespace rivulet::game
