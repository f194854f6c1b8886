/*
 * Turns an inner cell's stored or given types into a piece, placed before it is attached.
 */
#include "game/board/Cell.h"

namespace rivulet::game {

void Cell::UpdateShapeType() {
    SetType(ShapeType, LinkType);
}

void Cell::SetType(ShapeTypeEnum shape, LinkTypeEnum linkType) {
    ReplacePiece(shape, linkType, true, Placement::PlaceThenAttach);
}

} // namespace rivulet::game
