/*
 * Defines each piece's open sides before turning, from which the turned sides and exits are
 * derived.
 */
#include "game/puzzle/PieceType.h"

namespace rivulet::puzzle {

SideSet UnturnedSides(PieceType type) {
    switch (type) {
    case PieceType::Empty:
        return {};
    case PieceType::Straight:
    case PieceType::StraightFixed:
    case PieceType::Watermill:
    case PieceType::Screw:
    case PieceType::Geyser:
        return {Side::PlusZ, Side::MinusZ};
    case PieceType::Corner:
    case PieceType::CornerFixed:
        return {Side::PlusZ, Side::PlusX};
    case PieceType::Tee:
    case PieceType::TeeFixed:
        return {Side::MinusX, Side::PlusZ, Side::PlusX};
    }
    // Reached only by a value outside the enumerators, which gets no open sides, as Empty does.
    return {};
}

bool IsFixedType(PieceType type) {
    return type == PieceType::StraightFixed || type == PieceType::CornerFixed || type == PieceType::TeeFixed;
}

ExitList ExitsOf(PieceType type, int quarter) {
    const SideSet unturned = UnturnedSides(type);
    ExitList exits;
    // Walks the unturned sides and turns each one as it is stored, so an exit keeps its place in
    // the list at any quarter.
    for (Side side : kAllSides)
        if (unturned.Has(side)) exits.sides[exits.count++] = Turned(side, quarter);
    return exits;
}

} // namespace rivulet::puzzle
