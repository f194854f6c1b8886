#pragma once
// What a cell holds and what role it plays, as plain values. The numbers match the level
// record's ShapeTypeEnum and LinkTypeEnum so that converting is a cast after a range check,
// but this model depends on nothing outside the standard library.

#include "game/puzzle/Directions.h"

#include <array>
#include <cstdint>

namespace rivulet::puzzle {

enum class PieceType : std::uint8_t {
    Empty = 0,
    Straight = 1,
    Corner = 2,
    Tee = 3,
    StraightFixed = 4,
    CornerFixed = 5,
    TeeFixed = 6,
    Watermill = 7,
    Screw = 8,
    Geyser = 9,
};
inline constexpr int kPieceTypeCount = 10;

enum class CellRole : std::uint8_t { Regular = 0, In = 1, Out = 2 };
inline constexpr int kCellRoleCount = 3;

// Open sides of the piece before any turn (see Directions.h for the table).
SideSet UnturnedSides(PieceType type);

// Open sides of the piece after `quarter` quarter turns.
inline SideSet OpenSides(PieceType type, int quarter) {
    return UnturnedSides(type).Turned(quarter);
}

// Fixed pieces refuse every turn; the cell's role can also forbid turning (Board::CanTurn).
bool IsFixedType(PieceType type);

// The exits of a turned piece in template order (unturned side order R0 .. R270), as the
// sides they face on the board. `count` entries of `sides` are used.
struct ExitList {
    std::array<Side, kSideCount> sides{};
    int count = 0;

    const Side* begin() const { return sides.data(); }
    const Side* end() const { return sides.data() + count; }
};
ExitList ExitsOf(PieceType type, int quarter);

// Quarter turns from `from` to `to` by player taps, which only ever turn forwards (0..3).
constexpr int TurnsBetween(int from, int to) {
    return (((to - from) % 4) + 4) % 4;
}

// A quarter in 0..3 for any whole number of quarter turns.
constexpr int NormalQuarter(int quarter) {
    return ((quarter % 4) + 4) % 4;
}

} // namespace rivulet::puzzle
