#pragma once
// The shared materials renderers fall back to when they are given none. Changing one
// changes every renderer that uses it; give a renderer its own material instead.

#include "engine/render/Material.h"

#include <memory>

namespace rivulet::engine::BuiltinMaterials {

// Lit, opaque, white.
const std::shared_ptr<Material>& Default();
// Unlit, transparent, textured by the sprite: sprites.
const std::shared_ptr<Material>& Sprite();
// Unlit, transparent, two-sided: 3D text (textured by the font atlas).
const std::shared_ptr<Material>& Text();
// Unlit, transparent, two-sided: particles.
const std::shared_ptr<Material>& Particle();

} // namespace rivulet::engine::BuiltinMaterials
