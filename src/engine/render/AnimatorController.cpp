/*
 * Stores a controller's definition in three growing lists and looks parameters and states up by
 * name. The overloads taking loose arguments fill in a struct and pass it to the struct overload,
 * so each list grows in one place. Names are stored as given, without a check for duplicates or
 * for states that a transition names but nobody added.
 */
#include "engine/render/AnimatorController.h"

namespace rivulet::engine {

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters_.push_back({std::move(name), type, defaultValue});
}

void AnimatorController::AddState(AnimatorState state) {
    // Reads the name before the move below empties it. A default set earlier through
    // SetDefaultState is kept.
    if (defaultState_.empty()) defaultState_ = state.name;
    states_.push_back(std::move(state));
}

void AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed,
                                  std::string speedParameter) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    state.speedParameter = std::move(speedParameter);
    AddState(std::move(state));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

void AnimatorController::AddTransition(std::string from, std::string to,
                                       std::vector<AnimatorCondition> conditions,
                                       std::optional<float> exitTime) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.exitTime = exitTime;
    AddTransition(std::move(transition));
}

// The first match in the order added wins. The pointer leads into the vector, so a later
// AddParameter may invalidate it.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& parameter : parameters_)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& state : states_)
        if (state.name == name) return &state;
    return nullptr;
}

} // namespace rivulet::engine
