/*
 * Shows the water left as the bar's z scale: 3 of 4 units give 0.75. Start must read the bar's
 * scale before the first tick, because each tick writes the stored x and y back with the new
 * length.
 */
#include "game/hud/WaterIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/lookups/Lookups.h"

namespace rivulet::game {

void WaterIndicator::Start() {
    Indicator::Start();
    GameModeManager* rules = CurrentRules();
    if (!rules || rules->GameMode != GameModesEnum::LimitedWater) {
        gameObject->SetActive(false);
        return;
    }
    if (waterIndicator) scale = waterIndicator->LocalScale();
    const LevelAsset* designed = DesignRoomLevel();
    const int budget = designed ? designed->LevelFeatures.WaterNum : rules->GetMax();
    WaterTick(budget, budget);
    rules->WaterTickEvent.Subscribe(this, &WaterIndicator::WaterTick);
}

void WaterIndicator::WaterTick(int max, int count) {
    if (max == count)
        scale.z = 1.0f;
    else if (count != prevTick)
        Pulse();
    prevTick = count;
    // An overspent count leaves the bar at its last length; prevTick is already set, so the same
    // count again brings no second pulse.
    if (count < 0) return;
    // A level without water to spend shows an empty bar rather than dividing by zero.
    const float share = max > 0 ? static_cast<float>(count) / static_cast<float>(max) : 0.0f;
    scale.z = share;
    if (waterIndicator) waterIndicator->SetLocalScale({scale.x, scale.y, share});
}

} // namespace rivulet::game
