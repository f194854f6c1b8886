#pragma once
// Runs an AnimatorController on its object: holds the parameter values, takes
// transitions, and plays the current state's clip with the world's scaled frame time.
//
// Each Update: transitions are checked (see AnimatorController.h), then the state's
// time advances, the object moves by the state's motion and its clip is sampled (shifted
// by the state's cycle offset), then clip events passed in this frame are raised. Disabling the component
// freezes it where it is (nothing is sampled); enabling it again carries on. Parameters can be named or given
// by StringToHash(name); setting a parameter the controller does not have is ignored.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/AnimatorController.h"

#include <map>
#include <memory>
#include <string>

namespace rivulet::engine {

class Animator : public Component {
public:
    // A stable identifier of a parameter or state name (FNV-1a), the same every run.
    static int StringToHash(std::string_view name);

    // Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }

    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    bool IsTriggerSet(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Jumps to a state now, at its start. False when there is no such state.
    bool Play(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    bool IsInState(const std::string& name) const { return state_ == name; }
    // Time in the current state as a fraction of its clip's length (1 = once through).
    float NormalizedTime() const;
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Seconds gathered before the state machine moves on (transitions, motion, sampling);
    // 0 moves it every frame. A small creature in the background steps a few times a
    // second, and so is drawn again only that often.
    float stepInterval = 0.0f;

    // Raised with a clip event's name when playback passes its time.
    Event<const std::string&> EventRaised;

protected:
    void Update() override;

private:
    const std::string* NameOf(int id) const;
    bool Holds(const AnimatorCondition& condition) const;
    bool TryTransitions();
    void Enter(const std::string& state);
    void Advance(float seconds);

    std::shared_ptr<AnimatorController> controller_;
    std::map<std::string, float, std::less<>> values_;
    std::string state_;
    float stateTime_ = 0;
    float speed_ = 1;
    float unstepped_ = 0;
};

} // namespace rivulet::engine
