#pragma once
// The definition an Animator runs: parameters, states (each plays a clip) and
// transitions between them. Shared through std::shared_ptr; animators keep their own
// parameter values.
//
// A transition fires when all its conditions hold and, if it has an exit time, the
// state has played at least that fraction of its clip (1 = once through). Transitions
// from "any state" are checked before the current state's own, each list in the order
// added. A trigger used by a firing transition is consumed. Transitions are immediate
// (no cross-fade): the new state starts at time 0 in the same frame.

#include "engine/render/AnimationClip.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0; // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    // A trigger or bool reads as If; numbers compare with `threshold`.
    AnimatorCondition(std::string parameterName, ConditionMode conditionMode = ConditionMode::If,
                      float value = 0)
        : parameter(std::move(parameterName)), mode(conditionMode), threshold(value) {}

    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // may be null: the state only waits
    float speed = 1.0f;
    // When set, the named float parameter multiplies the speed.
    std::string speedParameter;
    // When set, the named float parameter shifts where in its clip the state plays, as a
    // fraction of the clip (0.5 plays it half a cycle on): animators of one controller
    // fall out of step.
    std::string cycleOffsetParameter;
    // Movement that belongs to the state (a walk carries its object along): units per
    // second along the object's own axes, times the state's speed, while the state plays.
    glm::vec3 motion{0.0f};
};

struct AnimatorTransition {
    std::string from; // empty: from any state (but not into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime; // normalised time of the source state
};

class AnimatorController {
public:
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // The first state added is the default state.
    void AddState(AnimatorState state);
    void AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1.0f,
                  std::string speedParameter = {});
    void AddTransition(AnimatorTransition transition);
    void AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                       std::optional<float> exitTime = std::nullopt);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const AnimatorParameter* FindParameter(const std::string& name) const;
    const AnimatorState* FindState(const std::string& name) const;
    const std::string& DefaultState() const { return defaultState_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

} // namespace rivulet::engine
