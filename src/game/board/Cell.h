#pragma once
// An inner cell of the board. Its piece is made at the cell's world placement and then
// attached to it, so a turnable piece starts at zero turn relative to its cell.

#include "game/board/AbstractCell.h"

#include <glm/vec4.hpp>

namespace rivulet::game {

class Cell : public AbstractCell {
public:
    // Colour of the cell's marker while designing; not used in play.
    glm::vec4 GizmoColor{1.0f};

    void UpdateShapeType() override;
    void SetType(ShapeTypeEnum shape, LinkTypeEnum linkType) override;
};

} // namespace rivulet::game
