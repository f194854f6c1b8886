/*
 * Moves a component through its lifecycle, with flags that make repeated calls harmless.
 * SetEnabled and the Run methods check and set those flags before calling the overridable hooks,
 * so a hook that re-enters finds the new state. Starting is left to the world, which RunEnable
 * asks for it.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace rivulet::engine {

Component::~Component() = default;

const std::string& Component::Name() const {
    return gameObject->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject || destroyed_ || !gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        if (!awoken_) {
            gameObject->GetWorld().Awaken(this);
            return;
        }
        RunEnable();
    } else {
        RunDisable();
    }
    gameObject->GetWorld().MarkVisualChange();
}

void Component::Update() {
    updates_ = false;
}

void Component::LateUpdate() {
    lateUpdates_ = false;
}

void Component::RunAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    if (live_ || destroyed_) return;
    live_ = true;
    if (!started_) gameObject->GetWorld().ScheduleStart(this);
    OnEnable();
}

void Component::RunDisable() {
    if (!live_) return;
    live_ = false;
    if (auto* behaviour = dynamic_cast<Behaviour*>(this)) behaviour->StopAllRoutines();
    OnDisable();
}

void Component::RunStart() {
    // A component disabled before its start is passed over with started_ still false, so the next
    // RunEnable schedules it again.
    if (started_ || !live_ || destroyed_) return;
    started_ = true;
    Start();
}

void Component::RunDestroy() {
    if (destroyed_) return;
    RunDisable();
    if (awoken_) OnDestroy();
    destroyed_ = true;
    // OnDisable and OnDestroy run before destroyed_ is set and may still start routines; this ends
    // those.
    if (auto* behaviour = dynamic_cast<Behaviour*>(this)) behaviour->StopAllRoutines();
}

} // namespace rivulet::engine
