/*
 * Turns a border cell's stored or given types into a piece, attached before it is placed.
 */
#include "game/board/BorderCell.h"

namespace rivulet::game {

void BorderCell::UpdateShapeType() {
    SetType(ShapeType, LinkType);
}

void BorderCell::SetType(ShapeTypeEnum shape, LinkTypeEnum linkType) {
    ReplacePiece(shape, linkType, false, Placement::AttachThenPlace);
}

} // namespace rivulet::game
