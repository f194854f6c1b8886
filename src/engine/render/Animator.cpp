/*
 * Runs a state machine whose controller supplies the states, transitions and parameters, while
 * this component keeps the current state, its time and the parameter values. Each update first
 * follows the transitions whose conditions hold, then advances the state reached, moving the
 * object, sampling the clip and raising events. Every parameter, whatever its type, is stored as a
 * float in one table that the setters write and the conditions read.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <utility>

namespace rivulet::engine {

// The 32-bit FNV-1a hash. Going through uint8_t gives the same id whether char is signed or not,
// and the unsigned multiplication wraps by definition. Ids may be negative.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Replaces all parameter values with the new controller's defaults, so anything set earlier is
// lost. Set the controller before the parameters.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_.clear();
    stateTime_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& parameter : controller_->Parameters())
        values_[parameter.name] = parameter.defaultValue;
    Enter(controller_->DefaultState());
}

// Hashes the declared names until one matches, so each call by id costs a scan; calls by name
// avoid it. An unknown id gives null, and the setters then do nothing.
const std::string* Animator::NameOf(int id) const {
    for (const auto& [name, value] : values_)
        if (StringToHash(name) == id) return &name;
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Only names the controller declared exist in the table; setting any other is ignored instead
    // of adding it.
    if (auto found = values_.find(name); found != values_.end()) found->second = value;
}

void Animator::SetFloat(int id, float value) {
    if (const std::string* name = NameOf(id)) SetFloat(*name, value);
}

float Animator::GetFloat(const std::string& name) const {
    const auto found = values_.find(name);
    return found != values_.end() ? found->second : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    SetFloat(name, 1.0f);
}
void Animator::SetTrigger(int id) {
    SetFloat(id, 1.0f);
}
void Animator::ResetTrigger(const std::string& name) {
    SetFloat(name, 0.0f);
}
void Animator::ResetTrigger(int id) {
    SetFloat(id, 0.0f);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return GetFloat(name) != 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    SetFloat(name, static_cast<float>(value));
}
int Animator::GetInteger(const std::string& name) const {
    // Rounds to the nearest integer, so 2.9999 set as a float reads as 3, not 2.
    return static_cast<int>(std::lround(GetFloat(name)));
}

bool Animator::Play(const std::string& state) {
    if (!controller_ || !controller_->FindState(state)) return false;
    // Skips the transitions and their conditions, leaves triggers set, and restarts the state even
    // if it is already current.
    Enter(state);
    return true;
}

float Animator::NormalizedTime() const {
    const AnimatorState* state = controller_ ? controller_->FindState(state_) : nullptr;
    // Without a clip length to divide by, the state counts as complete as soon as any time has
    // passed in it.
    if (!state || !state->clip || state->clip->Length() <= 0.0f) return stateTime_ > 0.0f ? 1.0f : 0.0f;
    // Not wrapped: 3 seconds into a 2 second clip is 1.5, so an exit time above 1 waits for later
    // laps.
    return stateTime_ / state->clip->Length();
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const auto found = values_.find(condition.parameter);
    // An undeclared parameter fails every mode, IfNot included.
    if (found == values_.end()) return false;
    const float value = found->second;
    switch (condition.mode) {
    case ConditionMode::If:
        return value != 0.0f;
    case ConditionMode::IfNot:
        return value == 0.0f;
    case ConditionMode::Greater:
        return value > condition.threshold;
    case ConditionMode::Less:
        return value < condition.threshold;
    case ConditionMode::Equals:
        return value == condition.threshold;
    case ConditionMode::NotEqual:
        return value != condition.threshold;
    }
    return false;
}

bool Animator::TryTransitions() {
    // Transitions from any state get the first pass and so beat those of the current state; within
    // a pass the controller's order decides.
    for (const bool anyState : {true, false}) {
        for (const AnimatorTransition& transition : controller_->Transitions()) {
            if (transition.from.empty() != anyState) continue;
            if (!anyState && transition.from != state_) continue;
            // Without this, an any-state transition would re-enter its own target and reset its
            // time for as long as its conditions held.
            if (anyState && transition.to == state_) continue;
            if (transition.exitTime && NormalizedTime() < *transition.exitTime) continue;
            // Starting from true lets a transition without conditions fire on its exit time alone,
            // or at once if it has none.
            bool all = true;
            for (const AnimatorCondition& condition : transition.conditions)
                all = all && Holds(condition);
            if (!all) continue;
            // Triggers are used up only by a transition that is actually taken; a failed attempt
            // leaves them set for another transition or a later frame.
            for (const AnimatorCondition& condition : transition.conditions) {
                const AnimatorParameter* parameter = controller_->FindParameter(condition.parameter);
                if (parameter && parameter->type == AnimatorParameterType::Trigger)
                    ResetTrigger(condition.parameter);
            }
            Enter(transition.to);
            return true;
        }
    }
    return false;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
}

void Animator::Update() {
    if (!controller_) return;
    float seconds = gameObject->GetWorld().time.deltaTime;
    // With an interval of 0.1 and frames of 0.04, two frames return early and the third steps by
    // the whole 0.12, so no time is lost. Transitions wait for the step too.
    if (stepInterval > 0.0f) {
        unstepped_ += seconds;
        if (unstepped_ < stepInterval) return;
        seconds = std::exchange(unstepped_, 0.0f);
    }
    // Several instant transitions may chain in one frame; the bound stops a cycle of them.
    for (int hops = 0; hops < 8 && TryTransitions(); ++hops) {
    }
    // Runs after the transitions, so a state just entered is posed in the same frame and receives
    // its full time.
    Advance(seconds);
}

void Animator::Advance(float seconds) {
    const AnimatorState* state = controller_->FindState(state_);
    if (!state) return;
    float speed = state->speed * speed_;
    // The parameter multiplies the speed, so a value of 0 freezes the state.
    if (!state->speedParameter.empty()) speed *= GetFloat(state->speedParameter);
    const float before = stateTime_;
    stateTime_ = std::max(stateTime_ + seconds * speed, 0.0f);
    // Motion is in units per second along the object's own axes: 2 units for 0.5 seconds at speed
    // 1 moves it 1. It comes before sampling, so a position track on the object itself overrides
    // it.
    if (state->motion != glm::vec3(0.0f) && seconds * speed != 0.0f)
        transform->SetLocalPosition(transform->LocalPosition() +
                                    transform->LocalRotation() * (state->motion * (seconds * speed)));
    if (!state->clip) return;
    // The offset is a fraction of the clip: 0.25 on a 2 second clip shows the pose 0.5 seconds
    // ahead. It shifts the pose only, not the state's time or its events.
    const float offset = state->cycleOffsetParameter.empty()
                             ? 0.0f
                             : GetFloat(state->cycleOffsetParameter) * state->clip->Length();
    state->clip->Sample(*gameObject, state->clip->ClipTime(stateTime_ + offset));
    for (const AnimationEvent& event : state->clip->Events()) {
        const float at = event.time;
        if ((at > before || (before == 0.0f && at == 0.0f)) && at <= stateTime_)
            EventRaised.Raise(event.name);
    }
}

} // namespace rivulet::engine
