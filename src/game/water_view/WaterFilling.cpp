/*
 * Routes water requests to the piece's surface animation and looks after the waterfalls hanging
 * from its exits. Awake collects the exits from the surface; fill and drain calls pass through
 * AnimateFromConnector, which looks the surface up again and picks single or multiple entry from
 * the exits' WaterState. Those states must therefore be current before a fill is requested.
 * Waterfalls take a separate path and depend only on the exit passed in and the template.
 */
#include "game/water_view/WaterFilling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/board/ModuleConnector.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/Waterfall.h"

namespace rivulet::game {

WaterFilling::WaterFilling() : animSpeedHash(engine::Animator::StringToHash("AnimSpeed")) {}

void WaterFilling::Awake() {
    // Taken as soon as the piece is made, so that water let in during that same frame already
    // finds the exits that hold it.
    animator = GetComponentInChildren<engine::Animator>();
    if (WaterMeshAnim* surface = SurfaceAnimation()) connectors = surface->moduleConnectors;
}

WaterMeshAnim* WaterFilling::SurfaceAnimation() const {
    return GetComponentInChildren<WaterMeshAnim>();
}

// ---- fill and drain ----

void WaterFilling::FillFromConnector(ModuleConnector* connector, bool slow) {
    AnimateFromConnector(true, connector, slow);
}

void WaterFilling::DrainFromConnector(ModuleConnector* connector, bool slow) {
    // The exit is marked dry first, and that happens even when an animator or a missing surface
    // makes the call below return without moving anything.
    connector->WaterState = WaterStateEnum::WaterTurnOff;
    AnimateFromConnector(false, connector, slow);
}

void WaterFilling::Fill() {
    if (ModuleConnector* first = SlotZeroOrWarn("Fill")) FillFromConnector(first, true);
}

void WaterFilling::Drain() {
    if (ModuleConnector* first = SlotZeroOrWarn("Drain")) DrainFromConnector(first, true);
}

ModuleConnector* WaterFilling::SlotZeroOrWarn(const char* operation) const {
    ModuleConnector* first = connectors[0].get();
    if (!first)
        engine::Log::Warning(std::string("WaterFilling: ") + operation + " on " + gameObject->Name() +
                             ", which has no exit in direction R0");
    return first;
}

void WaterFilling::AnimateFromConnector(bool isFill, ModuleConnector* connector, bool slow) {
    if (animator) return;
    WaterMeshAnim* surface = SurfaceAnimation();
    if (!surface) return;
    if (!isFill) {
        surface->DrainFromConnector(connector, slow);
        return;
    }
    // The passed connector matters only while fewer than two exits are on. With R0 and R180 both
    // at WaterTurnOn the fill enters from both ends; with just one on, it enters through the
    // passed connector.
    const std::vector<ModuleConnector*> filled = GetFilledConnectors();
    if (filled.size() < 2)
        surface->FillFromConnector(connector, slow);
    else
        surface->FillFromConnectors(filled, slow);
}

std::vector<ModuleConnector*> WaterFilling::GetFilledConnectors() const {
    std::vector<ModuleConnector*> filled;
    for (const engine::Ref<ModuleConnector>& slot : connectors)
        if (ModuleConnector* connector = slot.get();
            connector && connector->WaterState == WaterStateEnum::WaterTurnOn)
            filled.push_back(connector);
    return filled;
}

int WaterFilling::GetFilledConnectorsCount() const {
    return static_cast<int>(GetFilledConnectors().size());
}

void WaterFilling::WaterOutAnimSpeed(float speed) {
    if (animator) animator->SetFloat(animSpeedHash, speed);
}

// ---- waterfalls ----

void WaterFilling::StartWaterFall(ModuleConnector* connector) {
    // An exit that still holds a waterfall reuses it; taking another would overwrite the reference
    // while the first still hangs there.
    if (!connector->waterfall) {
        Waterfall* waterfall = Waterfall::GetPooledInstance(waterfallTemplate);
        if (!waterfall) {
            engine::Log::Error("WaterFilling: " + gameObject->Name() +
                               " has no waterfall template to spill with");
            return;
        }
        connector->waterfall = waterfall;
        waterfall->transform->SetParent(connector->transform, false);
        // The zero offset puts the waterfall at the exit's own origin, and the template's rotation
        // is applied relative to the exit, so it turns with the piece.
        waterfall->transform->SetLocalPosition(glm::vec3(0.0f));
        waterfall->transform->SetLocalRotation(waterfall->TemplateRotation());
    }
    connector->waterfall->StartWaterfall();
}

void WaterFilling::StopWaterFall(ModuleConnector* connector) {
    if (Waterfall* waterfall = connector->waterfall.get()) waterfall->StopWaterfall();
}

void WaterFilling::StopWaterFallInstantly(ModuleConnector* connector) {
    if (Waterfall* waterfall = connector->waterfall.get()) waterfall->StopWaterfallInstantly();
}

} // namespace rivulet::game
