#pragma once
// What sits on and around the channels: the watermill's frame and wheel, the brass screw,
// the geyser's rocks, the spring and the outlet at the board's edge, the ground shadow under
// a piece, and the ground and plinth of a level. Piece parts are in the piece's frame (see
// ModelsChannels.h); moving parts in their own frame, centred on their axle.

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>
#include <memory>

namespace rivulet::game {
class ModelBuilder;
}

namespace rivulet::game::ModelsDecor {

// Where the moving parts turn, in the piece's frame.
inline constexpr float kWheelAxleY = 0.40f;
inline constexpr float kScrewAxleY = 0.27f;
inline constexpr float kSpoutTopY = 0.30f;

// Posts and axle of the watermill, on the walls either side of a straight channel.
void AddWatermillFrame(ModelBuilder& builder);
// The wooden wheel, turning about its own x axis; its paddles dip into the water.
std::shared_ptr<engine::Mesh> WatermillWheel();
// Brackets holding the screw's ends.
void AddScrewBrackets(ModelBuilder& builder);
// The brass screw lying along the channel, turning about its own z axis.
std::shared_ptr<engine::Mesh> ScrewThread();
// The geyser's rocky spout in the pool's middle and stones around the rim.
void AddGeyserRocks(ModelBuilder& builder);

// The source: a stone cistern closing the channel's R180 end, with a brass spout.
std::shared_ptr<engine::Mesh> Spring();
// The outlet: a drain grate at the channel's R180 end and a flag beside it.
std::shared_ptr<engine::Mesh> Outlet();

// A soft dark square fading to nothing at its edges, one cell and a bit across.
std::shared_ptr<engine::Sprite> GroundShadow();

// A field of grass, `size` across, its top at y = 0.
std::shared_ptr<engine::Mesh> Ground(glm::vec2 size);
// The earthen plinth the board stands on, from `min` to `max` on the ground plane, its top
// at y = 0 and `depth` deep.
std::shared_ptr<engine::Mesh> Plinth(glm::vec2 min, glm::vec2 max, float depth);

} // namespace rivulet::game::ModelsDecor
