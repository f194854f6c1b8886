#pragma once
// How the clouds layer looks: soft cumulus puffs, large enough that a few dozen fill the
// view, drifting slowly sideways in a sheet just in front of the camera. The layer's
// logic (CloudsParticles) only switches emission and lifetime; everything else is here.

#include <memory>

namespace rivulet::engine {
class ParticleSystem;
class Texture;
} // namespace rivulet::engine

namespace rivulet::game::CloudsLook {

// Base puffs per second; CloudsParticles takes it as its stock emission rate.
inline constexpr float kStockEmission = 100.0f;
// Half the height and width of the sheet the puffs are born in, in world units. The
// widest view behind the clouds is the transition size on the narrowest screen.
inline constexpr float kSheetHalfHeight = 6.5f;
inline constexpr float kSheetHalfWidth = 10.0f;

// A cumulus puff: bright on top, a touch of blue-grey underneath, soft all round. Made
// once and shared.
const std::shared_ptr<engine::Texture>& PuffTexture();

// Sets up `system` (on an object whose +z points along the view's right and whose y is the
// view's up) as the clouds: not playing, not emitting, ready for CloudsParticles.
void Configure(engine::ParticleSystem& system);

} // namespace rivulet::game::CloudsLook
