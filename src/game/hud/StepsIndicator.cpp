/*
 * Shows the turn budget as a number: Start writes the full budget itself, then leaves later
 * changes to StepTick through the rules' event.
 */
#include "game/hud/StepsIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/lookups/Lookups.h"

#include <string>

namespace rivulet::game {

void StepsIndicator::Start() {
    Indicator::Start();
    GameModeManager* rules = CurrentRules();
    if (!rules || rules->GameMode != GameModesEnum::LimitedSteps) {
        gameObject->SetActive(false);
        return;
    }
    const LevelAsset* designed = DesignRoomLevel();
    const int budget = designed ? designed->LevelFeatures.StepsNum : rules->GetMax();
    // Passing the budget twice shows it without a pulse, as a restart's tick does.
    StepTick(budget, budget);
    rules->StepTickEvent.Subscribe(this, &StepsIndicator::StepTick);
}

void StepsIndicator::StepTick(int max, int count) {
    if (max != count) Pulse();
    if (counter) counter->SetText(std::to_string(count < 0 ? 0 : count));
}

} // namespace rivulet::game
