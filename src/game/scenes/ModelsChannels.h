#pragma once
// The channel tiles of the pieces, in the piece's unturned frame (centre at the origin,
// ground at y = 0; R0 = +z, R90 = +x, R180 = -z, R270 = -x). Each is a slab whose top is the
// channel floor, with walls where the channel is closed; at every open side the floor runs
// on to the cell edge so that it meets the neighbour's.
//
// Open sides: straight R0 + R180, corner R0 + R90 (a round bend), tee R270 + R0 + R90, the
// geyser's basin R0 + R180 with a round pool in the middle, and the border's end pieces
// R0 + R180.

#include "engine/render/Mesh.h"

#include <memory>

namespace rivulet::game {
class ModelBuilder;
}

namespace rivulet::game::ModelsChannels {

// Turnable pieces are cream sand; fixed ones a darker stone with brass rivets at the corners.
enum class Look { Sand, Stone };

// The tiles alone, added to `builder` (so decorations can join the same mesh).
void AddStraight(ModelBuilder& builder, Look look);
void AddCorner(ModelBuilder& builder, Look look);
void AddTee(ModelBuilder& builder, Look look);
void AddBasin(ModelBuilder& builder);

// The finished models, one shared mesh per kind.
std::shared_ptr<engine::Mesh> Straight(Look look);
std::shared_ptr<engine::Mesh> Corner(Look look);
std::shared_ptr<engine::Mesh> Tee(Look look);

} // namespace rivulet::game::ModelsChannels
