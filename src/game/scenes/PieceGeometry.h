#pragma once
// Measures shared by every piece model, in world units with the piece's centre at the origin
// and the ground at y = 0. A cell is one unit square; the channels of neighbouring pieces
// meet at the middle of their common edge, where their facing exits stand, so water and
// channel floors run on across the joint.

namespace rivulet::game::PieceGeometry {

inline constexpr float kHalfCell = 0.5f;
// Tiles stop short of the cell edge so the joints read as grooves between pieces.
inline constexpr float kTileHalf = 0.47f;
inline constexpr float kFloorY = 0.12f;  // channel floor, and the top of the slab
inline constexpr float kWallTop = 0.24f; // top of the channel walls
inline constexpr float kWallBevel = 0.025f;
inline constexpr float kChannelHalf = 0.18f; // half the channel's width
// The water surface's rest height, just above the floor so the two never flicker.
inline constexpr float kWaterY = kFloorY + 0.004f;
// Where a corner's channel bends: around the tile corner between its two open sides.
inline constexpr float kBendRadius = 0.5f;
// The geyser's round basin and how far its water reaches sideways into it.
inline constexpr float kBasinRadius = 0.40f;
inline constexpr float kBasinReach = 0.33f;

} // namespace rivulet::game::PieceGeometry
