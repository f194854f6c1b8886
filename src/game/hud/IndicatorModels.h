#pragma once
// The low-poly models of the mode indicators and signs, built in code. Each lies in its
// object's x-y plane with its face towards -z, the side a 3D text shows, so an object
// turned like the camera presents it square to the player. Colours are vertex colours on
// one shared lit material, flat-shaded (no vertex is shared between faces).
//
//   badge    the turn counter's plaque: a hexagonal tablet the number stands on
//   trough   the water bar's frame: an open rectangle around the bar
//   bar      the water itself: a slab running along +z from 0 to kBarLength, so that
//            scaling z shortens it towards its start
//   turn     the turn budget's sign: a three-quarter arrow on a disc
//   droplet  the water budget's sign: a drop on a disc

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace rivulet::game::IndicatorModels {

inline constexpr float kBadgeRadius = 0.42f;
inline constexpr float kBarLength = 1.3f;
inline constexpr float kBarHeight = 0.2f;
inline constexpr float kSignRadius = 0.32f;

std::shared_ptr<engine::Mesh> Badge();
std::shared_ptr<engine::Mesh> Trough();
std::shared_ptr<engine::Mesh> Bar();
std::shared_ptr<engine::Mesh> TurnSign();
std::shared_ptr<engine::Mesh> DropletSign();
// The sign of a level without a budget: an endless loop.
std::shared_ptr<engine::Mesh> UnlimitedSign();

// The shared lit material the models are drawn with (white: the vertex colours show).
std::shared_ptr<engine::Material> Material();

} // namespace rivulet::game::IndicatorModels
