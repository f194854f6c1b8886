#pragma once
// A process-wide count of changes to render resources that belong to no object (meshes,
// materials, textures, render settings). Components mark their own world instead
// (World::MarkVisualChange); the render system redraws when either count moved on.

#include <cstdint>

namespace rivulet::engine::VisualChanges {

void Mark();
uint64_t Version();

} // namespace rivulet::engine::VisualChanges
