#pragma once
// The one entry point through which the water network and the level scenery make water
// appear in a piece, leave it, or spill from one of its exits. It picks the surface
// animation for the exits that already hold water, and attaches, starts and stops the pooled
// waterfall of an exit.
//
// The driver keeps no water state of its own: the exits' WaterState belongs to the network,
// the running routine to the surface, a waterfall to its exit until its stop has finished.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <array>
#include <vector>

namespace rivulet::engine {
class Animator;
} // namespace rivulet::engine

namespace rivulet::game {

class ModuleConnector;
class WaterMeshAnim;

class WaterFilling : public engine::Behaviour {
public:
    // The waterfall this piece spills, set in the template; also the key of its pool.
    engine::ObjectTemplate waterfallTemplate;
    // A piece whose water is an animation clip instead of a surface; found among the piece's
    // children when the piece is made. While one is present fill and drain requests move nothing (the
    // exits' states still change, so the network's view stays the same).
    engine::Ref<engine::Animator> animator;
    // The piece's exits by direction of the unturned model (slot k is R0, R90, R180, R270),
    // taken from the surface when the piece is made; null where there is none.
    std::array<engine::Ref<ModuleConnector>, 4> connectors;
    // The animator parameter "AnimSpeed".
    int animSpeedHash = 0;

    WaterFilling();

    // Water enters through `connector`; the network sets its WaterState before calling.
    void FillFromConnector(ModuleConnector* connector, bool slow = true);
    // `connector` goes dry, then the piece empties.
    void DrainFromConnector(ModuleConnector* connector, bool slow = true);
    // Fill or drain from the exit in slot 0 (the scenery's decorative pieces). Nothing
    // happens, with a warning, when that slot is empty.
    void Fill();
    void Drain();
    // Fill: from one exit, or from every exit holding water when there are two or more.
    void AnimateFromConnector(bool isFill, ModuleConnector* connector, bool slow);

    // The exit spills: a waterfall is taken from the pool the first time and attached to the
    // exit; one that is still running down rises again.
    void StartWaterFall(ModuleConnector* connector);
    // The exit's waterfall runs down, or vanishes at once; either way it goes back to its
    // pool when done. Nothing to do for an exit that holds no waterfall.
    void StopWaterFall(ModuleConnector* connector);
    void StopWaterFallInstantly(ModuleConnector* connector);

    // The exits in the slots, in slot order, that hold flowing water (WaterTurnOn).
    std::vector<ModuleConnector*> GetFilledConnectors() const;
    int GetFilledConnectorsCount() const;
    // Sets the animator's "AnimSpeed" when there is an animator.
    void WaterOutAnimSpeed(float speed);

protected:
    void Awake() override;

private:
    WaterMeshAnim* SurfaceAnimation() const;
    ModuleConnector* SlotZeroOrWarn(const char* operation) const;
};

} // namespace rivulet::game
