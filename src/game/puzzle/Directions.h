#pragma once
// The board's compass. Every piece model, exit table and water rule in the game agrees on
// these conventions; the board builder, the piece templates and this model all follow them.
//
// World frame: left-handed, x right, y up, z forward. A positive angle about y turns +z
// towards +x (clockwise seen from above).
//
// Grid: column = x, row = z, one world unit per cell. The inner board is 0 <= x < cols,
// 0 <= z < rows; the border ring is x = -1, x = cols, z = -1 and z = rows. The neighbour
// across the +z side of (x, z) is (x, z + 1), across +x it is (x + 1, z).
//
// Sides: an exit's side, in its piece's own unturned frame, is a quarter-turn index that is
// also its ModuleConnectorType: R0 = +z (forward), R90 = +x, R180 = -z, R270 = -x. Turning a
// piece by q quarter turns (q x 90 degrees about y) moves the exit on side s to side
// (s + q) mod 4, so R0 of a piece turned by +90 faces +x.
//
// Unturned open sides of each piece type:
//   Straight, StraightFixed, Watermill, Screw, Geyser   R0, R180      (along z)
//   Corner, CornerFixed                                 R0, R90       (+z and +x)
//   Tee, TeeFixed                                       R270, R0, R90 (closed at -z)
// A piece's exits are listed in side order R0, R90, R180, R270 (open sides only); this is
// the hierarchy order of the exits in a piece template.
//
// Source and outlet pieces on the border are straight-like: R0 is the inner end and R180
// the outer end, before the cell's rotation. The cell's Rotation.y turns the inner end to
// face the board: a piece on the -x border needs 90, on the +x border 270, on the -z
// border 0 and on the +z border 180. Border cells that hold neither a source nor an outlet
// are Empty.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace rivulet::puzzle {

// A side of a cell or piece, valued as ModuleConnectorType (R0 .. R270).
enum class Side : std::uint8_t { PlusZ = 0, PlusX = 1, MinusZ = 2, MinusX = 3 };

inline constexpr int kSideCount = 4;
inline constexpr std::array<Side, kSideCount> kAllSides = {Side::PlusZ, Side::PlusX, Side::MinusZ,
                                                           Side::MinusX};

constexpr int SideIndex(Side side) {
    return static_cast<int>(side);
}
constexpr Side SideFromIndex(int index) {
    return static_cast<Side>(((index % 4) + 4) % 4);
}

// The side that `side` ends up on after `quarters` quarter turns (negative turns back).
constexpr Side Turned(Side side, int quarters) {
    return SideFromIndex(SideIndex(side) + quarters);
}
constexpr Side Opposite(Side side) {
    return Turned(side, 2);
}

// One step across `side` in grid units.
struct GridStep {
    int dx;
    int dz;
};

constexpr GridStep StepAcross(Side side) {
    switch (side) {
    case Side::PlusZ:
        return {0, 1};
    case Side::PlusX:
        return {1, 0};
    case Side::MinusZ:
        return {0, -1};
    case Side::MinusX:
        return {-1, 0};
    }
    return {0, 0};
}

// A set of sides, one bit per side index.
class SideSet {
public:
    constexpr SideSet() = default;
    constexpr SideSet(std::initializer_list<Side> sides) {
        for (Side side : sides)
            bits_ |= Bit(side);
    }
    static constexpr SideSet FromBits(std::uint8_t bits) {
        SideSet set;
        set.bits_ = bits & 0x0F;
        return set;
    }

    constexpr bool Has(Side side) const { return (bits_ & Bit(side)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr int Count() const {
        return ((bits_ >> 0) & 1) + ((bits_ >> 1) & 1) + ((bits_ >> 2) & 1) + ((bits_ >> 3) & 1);
    }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Contains(SideSet other) const { return (bits_ & other.bits_) == other.bits_; }
    constexpr bool Meets(SideSet other) const { return (bits_ & other.bits_) != 0; }

    constexpr void Add(Side side) { bits_ |= Bit(side); }
    constexpr SideSet operator|(SideSet other) const { return FromBits(bits_ | other.bits_); }
    constexpr SideSet operator&(SideSet other) const { return FromBits(bits_ & other.bits_); }
    constexpr SideSet operator~() const { return FromBits(static_cast<std::uint8_t>(~bits_)); }
    constexpr bool operator==(const SideSet&) const = default;

    // Every side moved by `quarters` quarter turns.
    constexpr SideSet Turned(int quarters) const {
        SideSet turned;
        for (Side side : kAllSides)
            if (Has(side)) turned.Add(puzzle::Turned(side, quarters));
        return turned;
    }

private:
    static constexpr std::uint8_t Bit(Side side) { return static_cast<std::uint8_t>(1u << SideIndex(side)); }
    std::uint8_t bits_ = 0;
};

} // namespace rivulet::puzzle
