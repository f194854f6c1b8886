#pragma once
// The game's shared materials, by the names the tuning record uses ("Arcway",
// "ChaptersTop", …). Every renderer that names a material shares the one instance, so a
// change made by name (the quality settings, the season) reaches all of them.

#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::game::MaterialLibrary {

// The material of that name; a lit, opaque, white one is made on first use when nobody
// registered it, so a lookup never gives null.
std::shared_ptr<engine::Material> Get(const std::string& name);
// Replaces what the name gives from now on (models register their looks at start-up). The
// keywords kept for the name (KeepKeywords) are set on it.
void Register(const std::string& name, std::shared_ptr<engine::Material> material);
// Enables `enable` and disables `disable` on the material of that name, and on every
// material that takes the name later (registered or made on first use): a look decided
// once for the run, such as the season's, reaches materials made after it was decided.
// A later call for the same name replaces the kept keywords.
void KeepKeywords(const std::string& name, std::vector<std::string> enable, std::vector<std::string> disable);
bool Has(const std::string& name);
// Forgets every material and every kept keyword (tests).
void Clear();

} // namespace rivulet::game::MaterialLibrary
