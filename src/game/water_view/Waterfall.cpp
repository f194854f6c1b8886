/*
 * Raises, widens and fades in a curtain mesh over a spilling exit, then lowers it and hands the
 * object back. GetPooledInstance supplies a waterfall; once it hangs under an exit, the fill or
 * drain routine reads that exit's water level, derives a starting height and scale from it, and
 * steps them frame by frame. Both routines work on the same curtain and colour copy, so one handle
 * holds whichever runs. A finished drain and an instant stop end alike: the exit is released, then
 * the object goes to its pool.
 */
#include "game/water_view/Waterfall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/ModuleConnector.h"
#include "game/core/Style.h"
#include "game/water_view/WaterfallsPool.h"

#include <algorithm>
#include <glm/common.hpp>

namespace rivulet::game {
namespace {

// Full width: a touch wider than the channel so the curtain hides the channel's lip.
constexpr glm::vec3 kFullScale{1.015f, 1.0f, 1.0f};

const StyleAsset& Tuning() {
    return Style::Instance()->style;
}

// The curtain's height when it shows full water.
float TopHeight() {
    return Tuning().yAtFullFilled - Tuning().yBecomeVisible;
}

} // namespace

void Waterfall::Awake() {
    templateRotation_ = transform->LocalRotation();
    if (!meshFilter) return;
    mesh = meshFilter->GetMesh();
    initialPos = meshFilter->transform->LocalPosition();
    initialScale = meshFilter->transform->LocalScale();
}

WaterfallsPool* Waterfall::pool() const {
    return pool_.get();
}

void Waterfall::SetPool(WaterfallsPool* pool) {
    pool_ = pool;
}

Waterfall* Waterfall::GetPooledInstance(const engine::ObjectTemplate& waterfallTemplate) {
    if (!waterfallTemplate.Valid()) return nullptr;
    // GetPool makes a new holder on each call, so an existing pool must be looked for first.
    WaterfallsPool* pool = WaterfallsPool::FindPool(waterfallTemplate.Name());
    if (!pool) pool = WaterfallsPool::GetPool(waterfallTemplate);
    return pool->GetObject();
}

// ---- starting and stopping ----

void Waterfall::StartWaterfall() {
    StopOldAndStartRoutine(WaterfallFill());
}

void Waterfall::StopWaterfall() {
    StopOldAndStartRoutine(WaterfallDrain());
}

void Waterfall::StopWaterfallInstantly() {
    ShowCurtain(false);
    if (particleSystem) particleSystem->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Stopped before the release; otherwise a running drain would go on in the pool and release
    // the waterfall a second time.
    routine.Stop();
    OnStopWaterfallEnd();
}

void Waterfall::OnStopWaterfallEnd() {
    // The exit must be cleared first: pooling moves this object under the pool, and the exit could
    // no longer be found as its parent. An exit that already holds another waterfall keeps it.
    if (engine::Transform* parent = transform->Parent())
        if (auto* exit = parent->gameObject->GetComponent<ModuleConnector>();
            exit && exit->waterfall.get() == this)
            exit->waterfall = nullptr;
    ReturnToPool();
}

void Waterfall::ReturnToPool() {
    WaterfallsPool* home = pool_.get();
    if (!home) {
        engine::Destroy(gameObject);
        return;
    }
    if (meshFilter) {
        meshFilter->transform->SetLocalPosition(initialPos);
        meshFilter->transform->SetLocalScale(initialScale);
    }
    ShowCurtain(false);
    home->AddObject(this);
}

void Waterfall::StopOldAndStartRoutine(engine::Routine c) {
    routine.Stop();
    routine = StartRoutine(std::move(c));
}

// ---- routines ----

engine::Routine Waterfall::WaterfallFill() {
    if (!meshFilter) co_return;
    engine::Transform& curtain = *meshFilter->transform;
    if (particleSystem) particleSystem->Play();
    const float full = Tuning().yAtFullFilled;
    const float top = TopHeight();
    // Read once, so the start values stay fixed while the exit's level changes. With level 0.5,
    // yAtFullFilled 1 and yBecomeVisible 0.2 the curtain starts from height 0.3 and width scale
    // 0.5, under a top of 0.8.
    const float a = ParentExitLevel();
    glm::vec3 target = curtain.LocalPosition();
    target.y = a * full - Tuning().yBecomeVisible;
    const glm::vec3 scaleFrom{a * full, 1.0f, a * full};
    curtain.SetLocalScale(scaleFrom);
    ShowCurtain(true);
    if (mesh) vertexColors = mesh->Colors();

    // Rises until it holds full height; then it stands still until it is replaced, and a
    // still curtain must not keep the picture redrawing.
    for (;;) {
        // The clamp lets the height land exactly on the top, which ends the loop, and lifts a
        // negative start (a dry exit) to 0.
        target.y =
            std::clamp(target.y + Tuning().speedIn * 0.1f * engine::Time::SmoothDeltaTime(), 0.0f, top);
        curtain.SetLocalPosition(target);
        const float t = curtain.LocalPosition().y / top;
        curtain.SetLocalScale(glm::mix(scaleFrom, kFullScale, std::clamp(t, 0.0f, 1.0f)));
        SetCurtainAlpha(t);
        if (target.y >= top) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine Waterfall::WaterfallDrain() {
    if (!meshFilter) {
        OnStopWaterfallEnd();
        co_return;
    }
    engine::Transform& curtain = *meshFilter->transform;
    if (particleSystem) particleSystem->Stop();
    ShowCurtain(true);
    const float top = TopHeight();
    const float a = ParentExitLevel();
    glm::vec3 target = curtain.LocalPosition();
    target.y = a * Tuning().yAtFullFilled - Tuning().yBecomeVisible;
    const glm::vec3 scaleFrom{a, 1.0f, a};
    if (mesh) vertexColors = mesh->Colors();

    // The height is tested before the move, so the curtain goes one frame after it sank to
    // the visible line, and at once when it already stands there.
    while (curtain.LocalPosition().y > Tuning().yBecomeVisible) {
        target.y -= Tuning().speedIn * 0.1f * engine::Time::SmoothDeltaTime();
        curtain.SetLocalPosition(target);
        const float t = curtain.LocalPosition().y / top;
        curtain.SetLocalScale(glm::mix(initialScale, scaleFrom, std::clamp(t, 0.0f, 1.0f)));
        SetCurtainAlpha(t);
        co_await engine::NextFrame{};
    }
    // The loop ends at the visible line, not at zero alpha: with yBecomeVisible 0.2 and a top of
    // 0.8 about a quarter of the opacity is left, so the curtain is switched off outright.
    ShowCurtain(false);
    OnStopWaterfallEnd();
}

// ---- helpers ----

float Waterfall::ParentExitLevel() const {
    if (engine::Transform* parent = transform->Parent())
        if (auto* exit = parent->gameObject->GetComponent<ModuleConnector>()) return exit->GetWaterLevel();
    // Placed by hand, with no exit to read: shown as full water.
    return 1.0f;
}

// Overwrites the mesh's colours with the working copy, so a routine must refill that copy from the
// mesh before its first step.
void Waterfall::SetCurtainAlpha(float alpha) {
    if (!mesh) return;
    for (glm::vec4& color : vertexColors)
        color.w = alpha;
    mesh->SetColors(vertexColors);
}

void Waterfall::ShowCurtain(bool visible) {
    if (!meshFilter) return;
    if (auto* renderer = meshFilter->gameObject->GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(visible);
}

} // namespace rivulet::game
