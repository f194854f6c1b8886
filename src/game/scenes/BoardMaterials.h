#pragma once
// The board's shared materials, registered by name with the material library on first use so
// that the quality settings and the seasons reach every piece through the same instance.
//
//   Channels   the tuning record's arcwayMaterial ("Arcway"): lit, opaque, vertex-coloured;
//              also the decorations, which share its lighting settings
//   Water      lit, transparent, two-sided; alpha from the vertex colours
//   Waterfall  the same look for the curtains, drawn after the channel water

#include "engine/render/Material.h"

#include <memory>

namespace rivulet::game::BoardMaterials {

inline constexpr const char* kWater = "Water";
inline constexpr const char* kWaterfall = "Waterfall";
// Blended things draw by queue first and sorting order second: what points at the board (the
// tutorial's hand and its sparkles) takes this queue, after the water and the waterfalls.
inline constexpr int kOverTheBoardQueue = 20;

std::shared_ptr<engine::Material> Channels();
std::shared_ptr<engine::Material> Water();
std::shared_ptr<engine::Material> Waterfall();
// The dust and spray particles.
std::shared_ptr<engine::Material> Particles();

} // namespace rivulet::game::BoardMaterials
