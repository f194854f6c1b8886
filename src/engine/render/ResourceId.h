#pragma once
// Identities of render resources (meshes, materials, textures): unique for the run, so
// the backend can key its GPU copies by them without holding the resources.

#include <cstdint>

namespace rivulet::engine {

uint64_t NextResourceId();

} // namespace rivulet::engine
