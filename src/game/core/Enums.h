#pragma once
// The puzzle's shared vocabulary. Every enumeration is stored as a signed 32-bit integer
// with exactly these values: records, saves and the piece templates all depend on them.

#include <cstdint>
#include <string_view>

namespace rivulet::game {

// The piece a cell holds. In a solution record Empty also marks a piece off the watered path.
enum class ShapeTypeEnum : std::int32_t {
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

// A cell's role in the water circuit: the source (In) or an outlet (Out) on the border.
enum class LinkTypeEnum : std::int32_t { Regular = 0, In = 1, Out = 2 };

// One exit's water.
enum class WaterStateEnum : std::int32_t { WaterTurnOff = 0, WaterTurnOn = 1, WaterFall = 2 };

// The side of its piece an exit lies on, as a quarter-turn index (see puzzle/Directions.h).
enum class ModuleConnectorType : std::int32_t { R0 = 0, R90 = 1, R180 = 2, R270 = 3 };

// What kind of turn has just ended.
enum class RotationType : std::int32_t { Normal = 0, Undo = 1 };

enum class GameModesEnum : std::int32_t { Simple = 0, LimitedSteps = 1, LimitedWater = 2 };

enum class LevelStateEnum : std::int32_t {
    Locked = -2,
    Open = -1,
    Passed = 0,
    OneStar = 1,
    TwoStars = 2,
    ThreeStars = 3,
};

// Named in records and tools; nothing in the game acts on them.
enum class ConnectorStateEnum : std::int32_t { Initial = 0, Visited = 1 };
enum class PathStateEnum : std::int32_t { FillArcways = 0, CleanDisconnectedArcways = 1 };
enum class RotationDirectionEnum : std::int32_t { Clockwise = 0, Counterclockwise = 1 };

// Name and value range of each enumeration, for readers that must refuse other values.
template <class E> struct EnumInfo;

#define RIVULET_ENUM_INFO(Type, lowest, highest)                                                             \
    template <> struct EnumInfo<Type> {                                                                      \
        static constexpr std::string_view name = #Type;                                                      \
        static constexpr int min = lowest;                                                                   \
        static constexpr int max = highest;                                                                  \
    }

RIVULET_ENUM_INFO(ShapeTypeEnum, 0, 9);
RIVULET_ENUM_INFO(LinkTypeEnum, 0, 2);
RIVULET_ENUM_INFO(WaterStateEnum, 0, 2);
RIVULET_ENUM_INFO(ModuleConnectorType, 0, 3);
RIVULET_ENUM_INFO(RotationType, 0, 1);
RIVULET_ENUM_INFO(GameModesEnum, 0, 2);
RIVULET_ENUM_INFO(LevelStateEnum, -2, 3);
RIVULET_ENUM_INFO(ConnectorStateEnum, 0, 1);
RIVULET_ENUM_INFO(PathStateEnum, 0, 1);
RIVULET_ENUM_INFO(RotationDirectionEnum, 0, 1);

#undef RIVULET_ENUM_INFO

template <class E> constexpr bool IsEnumValue(std::int64_t value) {
    return value >= EnumInfo<E>::min && value <= EnumInfo<E>::max;
}

template <class E> constexpr std::int32_t ToInt(E value) {
    return static_cast<std::int32_t>(value);
}

} // namespace rivulet::game
