/*
 * Fills or drains one decorative channel piece as the level is won, restarted or lost. Awake sets
 * the piece's starting water and takes its fills out of play's count; the outcome handlers then
 * drive WaterFilling, except that the inflow's restart sets the water mesh full directly. Without
 * a shape the handlers do nothing.
 */
#include "game/scenery/ArcwayEnvironment.h"

#include "engine/core/GameObject.h"
#include "game/board/AbstractShape.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameModeManager.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

void ArcwayEnvironment::Awake() {
    shape = GetComponent<AbstractShape>();
    if (!shape) return;
    if (WaterMeshAnim* water = shape->RefWaterAnim.get()) water->startFilled = isIn;
    for (auto* handler :
         shape->gameObject->GetComponentsInChildren<WaterFillingAnimationsEventsHandler>(true))
        handler->countsForPlay = false;
}

void ArcwayEnvironment::OnLevelPassed() {
    // The inflow starts full, so a win fills only the outflow.
    if (isIn || !shape) return;
    if (WaterFilling* filling = shape->waterFilling.get()) filling->Fill();
}

void ArcwayEnvironment::OnLevelRestart() {
    if (!shape) return;
    if (!isIn) {
        Drain();
        return;
    }
    if (WaterMeshAnim* water = shape->RefWaterAnim.get()) {
        // A drain still running after a limited-water loss must not empty it again.
        water->routine.Stop();
        water->SetFilled();
    }
}

void ArcwayEnvironment::OnLevelLoose() {
    const GameModeManager* rules = CurrentRules();
    // The mode is read when the loss comes; without rules nothing drains.
    if (rules && rules->GameMode == GameModesEnum::LimitedWater) Drain();
}

void ArcwayEnvironment::Drain() {
    if (!shape) return;
    if (WaterFilling* filling = shape->waterFilling.get()) filling->Drain();
}

} // namespace rivulet::game
