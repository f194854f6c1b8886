#pragma once
// The tutorial's pulse on a piece: its channel model brightens and dims by the tuning
// record's tutorialPulseCurve, then rests two seconds, over and over, so a new player sees
// which piece to tap; no new pulse starts while the game is left alone (SceneryRest). It sits on the piece's
// model object and animates "_LightAttenuation" of that renderer's own copy of its material; once stopped the
// renderer goes back to its shared material, so the piece looks again exactly as the quality level has it.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace rivulet::engine {
class Material;
}

namespace rivulet::game {

class ShapeTutorialAnimator : public engine::Behaviour {
public:
    // Seconds of rest between two pulses.
    static constexpr float kRestSeconds = 2.0f;

    // The pulse routine running now.
    engine::RoutineHandle tutorialAnim;
    // Whether another pulse follows the one under way.
    bool continuePulse = true;

    // Stops the pulse under way, if any, and starts pulsing from the piece's look now.
    void StartPulseAnimation();
    // Lets the pulse under way finish; no further pulse follows.
    void StopPulseAnimation();
    // Stops at once and gives the piece back its own look.
    void StopImmediatelyPulseAnimation();

    // Whether a pulse routine runs now.
    bool Pulsing() const { return tutorialAnim.IsRunning(); }

protected:
    void OnDisable() override;

private:
    engine::Routine Pulse();
    void RestoreSharedMaterials();

    std::vector<std::shared_ptr<engine::Material>> sharedMaterials_;
};

} // namespace rivulet::game
