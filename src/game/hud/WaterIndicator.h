#pragma once
// Shows the water left in a LimitedWater level as a bar whose length (its local z scale)
// is the share of the budget left, pulsing once per unit lost. In the other modes it
// deactivates its object when it starts.

#include "game/rules/GameModeManager.h"
#include "game/widgets/Indicator.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class Transform;
}

namespace rivulet::game {

class WaterIndicator : public Indicator {
public:
    // After the rules, whose budgets it reads when it starts.
    static constexpr int kExecutionOrder = GameModeManager::kExecutionOrder + 10;

    // The bar, in this indicator's own tree; its local z scale is the share of water left.
    engine::Transform* waterIndicator = nullptr;
    glm::vec3 scale{1.0f}; // the bar's starting scale, z the share shown last
    int prevTick = 0;      // the count of the last update

    // Handler of the rules' WaterTickEvent. The full budget (a restart) puts the bar back
    // without a pulse; a new count pulses; a negative count keeps the bar's last length.
    void WaterTick(int max, int count);
    // Forgets the share shown, leaving the bar itself as it is.
    void ResetCounter() { scale.z = 1.0f; }

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;
};

} // namespace rivulet::game
