#pragma once
// A cell of the border ring: empty, the source or an outlet. Its piece is attached to the
// cell first and then takes the cell's rotation. The board builder marks the source and
// outlet ends again once the cell stands in its place, and that choice is the one that stands.

#include "game/board/AbstractCell.h"

namespace rivulet::game {

class BorderCell : public AbstractCell {
public:
    void UpdateShapeType() override;
    void SetType(ShapeTypeEnum shape, LinkTypeEnum linkType) override;
};

} // namespace rivulet::game
