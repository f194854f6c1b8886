#pragma once
// The board's warm pastel colours (sRGB), in one place so every model agrees.

#include <glm/vec4.hpp>

namespace rivulet::game::Palette {

// Turnable channels: cream walls on a sand slab.
inline constexpr glm::vec4 kSandTop{0.97f, 0.90f, 0.76f, 1.0f};
inline constexpr glm::vec4 kSandSide{0.90f, 0.78f, 0.60f, 1.0f};
inline constexpr glm::vec4 kSandFloor{0.88f, 0.83f, 0.72f, 1.0f};
inline constexpr glm::vec4 kSandSlab{0.82f, 0.69f, 0.52f, 1.0f};

// Fixed channels: a darker stone, bolted down with brass rivets.
inline constexpr glm::vec4 kStoneTop{0.64f, 0.63f, 0.67f, 1.0f};
inline constexpr glm::vec4 kStoneSide{0.50f, 0.49f, 0.54f, 1.0f};
inline constexpr glm::vec4 kStoneFloor{0.66f, 0.66f, 0.68f, 1.0f};
inline constexpr glm::vec4 kStoneSlab{0.43f, 0.42f, 0.47f, 1.0f};
inline constexpr glm::vec4 kRivet{0.80f, 0.64f, 0.33f, 1.0f};
inline constexpr glm::vec4 kIron{0.33f, 0.32f, 0.36f, 1.0f};

// Water: teal, its alpha carried by the vertex colours.
inline constexpr glm::vec4 kWater{0.27f, 0.70f, 0.78f, 1.0f};
inline constexpr glm::vec4 kWaterFoam{0.82f, 0.95f, 0.97f, 1.0f};

// Decoration.
inline constexpr glm::vec4 kWood{0.64f, 0.43f, 0.27f, 1.0f};
inline constexpr glm::vec4 kWoodDark{0.47f, 0.30f, 0.19f, 1.0f};
inline constexpr glm::vec4 kBrass{0.88f, 0.70f, 0.33f, 1.0f};
inline constexpr glm::vec4 kBrassDark{0.70f, 0.52f, 0.22f, 1.0f};
inline constexpr glm::vec4 kRock{0.62f, 0.58f, 0.54f, 1.0f};
inline constexpr glm::vec4 kRockDark{0.48f, 0.45f, 0.43f, 1.0f};
inline constexpr glm::vec4 kFlag{0.95f, 0.50f, 0.42f, 1.0f};

// The level's surroundings.
inline constexpr glm::vec4 kSky{0.80f, 0.90f, 0.96f, 1.0f};
inline constexpr glm::vec4 kGrass{0.69f, 0.82f, 0.56f, 1.0f};
inline constexpr glm::vec4 kGrassDark{0.58f, 0.74f, 0.48f, 1.0f};
inline constexpr glm::vec4 kPlinthTop{0.86f, 0.78f, 0.62f, 1.0f};
inline constexpr glm::vec4 kPlinthSide{0.74f, 0.62f, 0.47f, 1.0f};

} // namespace rivulet::game::Palette
