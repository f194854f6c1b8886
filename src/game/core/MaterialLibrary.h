#pragma once
// The game's shared materials, by the names the tuning record uses ("Arcway",
// "ChaptersTop", …). Every renderer that names a material shares the one instance, so a
// change made by name (the quality settings, the season) reaches all of them.

#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace rivulet::game::MaterialLibrary {

// The material of that name; a lit, opaque, white one is made on first use when nobody
// registered it, so a lookup never gives null.
std::shared_ptr<engine::Material> Get(const std::string& name);
// Replaces what the name gives from now on (models register their looks at start-up).
void Register(const std::string& name, std::shared_ptr<engine::Material> material);
bool Has(const std::string& name);
// Forgets every material (tests).
void Clear();

} // namespace rivulet::game::MaterialLibrary
