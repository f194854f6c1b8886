/*
 * Turns the names reported by a surface into renderer visibility and a shared count of rising
 * fills. AnimStart raises the count, and AnimEnd or Interruption lowers it again, whichever comes
 * first; the animating flag pairs each rise with a single fall.
 */
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/water/ConnectionManager.h"

#include <algorithm>

namespace rivulet::game {

void WaterFillingAnimationsEventsHandler::Awake() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
}

bool WaterFillingAnimationsEventsHandler::IsInAnimation(const std::string& name) const {
    return std::find(inAnimations.begin(), inAnimations.end(), name) != inAnimations.end();
}

bool WaterFillingAnimationsEventsHandler::IsOutAnimation(const std::string& name) const {
    return std::find(outAnimations.begin(), outAnimations.end(), name) != outAnimations.end();
}

void WaterFillingAnimationsEventsHandler::AnimStart(const std::string& name) {
    lastAnim = name;
    // Names in neither list are recorded in lastAnim but otherwise ignored.
    if (IsOutAnimation(name) || !IsInAnimation(name)) return;
    // A surface counts once however often its fill is restarted without an end between.
    if (!animating && countsForPlay) {
        animating = true;
        if (ConnectionManager* network = ConnectionManager::Instance()) ++network->waterAnimsCounter;
    }
    ShowSurface(true);
}

void WaterFillingAnimationsEventsHandler::AnimEnd(const std::string& name) {
    // Hiding waits for the end of the drain so that the sinking water stays visible.
    if (IsOutAnimation(name)) {
        ShowSurface(false);
        return;
    }
    if (IsInAnimation(name) && animating) Uncount();
}

void WaterFillingAnimationsEventsHandler::Interruption() {
    // lastAnim still reads WaterIn after a fill has ended normally, so the flag is what prevents a
    // second decrement.
    if (IsInAnimation(lastAnim) && animating) Uncount();
}

void WaterFillingAnimationsEventsHandler::Uncount() {
    animating = false;
    if (ConnectionManager* network = ConnectionManager::Instance()) --network->waterAnimsCounter;
}

void WaterFillingAnimationsEventsHandler::ShowSurface(bool visible) {
    if (meshRenderer) meshRenderer->SetEnabled(visible);
}

} // namespace rivulet::game
