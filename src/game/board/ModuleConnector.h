#pragma once
// One exit of a piece: a node of the water network. It carries the exit's water, the source
// and outlet marks, and the links to its piece's water presentation.
//
// An exit sits on one open side of its piece, at the middle of the cell edge, so that the
// facing exit of the neighbouring piece lies at the same place. `type` is that side in the
// piece's own unturned frame (R0 = +z, R90 = +x, R180 = -z, R270 = -x) and indexes the
// piece's per-exit water tables.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace rivulet::game {

class AbstractShape;
class WaterFilling;
class WaterMeshAnim;
class Waterfall;

class ModuleConnector : public engine::Behaviour {
public:
    // Dry, flowing or spilling; owned by the water network.
    WaterStateEnum WaterState = WaterStateEnum::WaterTurnOff;
    // The level's source: the water starts here.
    bool IsStarter = false;
    // An outlet: water reaching it with nothing beyond wins.
    bool IsFinal = false;
    // The piece is turning; the exit joins nothing meanwhile.
    bool InRotating = false;
    // Set in the template.
    ModuleConnectorType type = ModuleConnectorType::R0;
    // The waterfall spilling here, from its pool; null when none is attached.
    engine::Ref<Waterfall> waterfall;
    // Found when the exit is made: the first of each in its parent object's subtree. Null
    // when the piece has none; such an exit then holds no water level and fills nothing.
    engine::Ref<WaterMeshAnim> waterMeshAnim;
    engine::Ref<WaterFilling> waterFilling;
    // Shows the exit's identity while debugging; not used in play.
    bool debug = false;

    // Water entered the piece through this exit; a drain of the piece starts here.
    bool IsValve() const { return isValve_; }
    void SetIsValve(bool valve) { isValve_ = valve; }

    // The water level here as a fraction of a full channel (0 dry, 1 full), as the piece's
    // water surface shows it for this exit's side; 0 without a surface.
    float GetWaterLevel() const;

    // The piece this exit belongs to: the nearest AbstractShape on it or above it.
    AbstractShape* Piece() const;

    int SideIndex() const { return ToInt(type); }

protected:
    void Awake() override;

private:
    bool isValve_ = false;
};

} // namespace rivulet::game
