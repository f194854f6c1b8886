#pragma once
// What the pixels of a draw item depend on besides the view and the light: its mesh and
// the mesh's version, its material and picture and their versions, its placement and
// flags. Items that look the same draw the same pixels, so frames compare looks to find
// what changed (DamageTracker) and what still stands (GlBackdrop).

#include "engine/render/DrawItem.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace rivulet::engine {

struct ItemLook {
    const void* mesh = nullptr;
    uint64_t meshId = 0;
    uint64_t meshVersion = 0;
    int subMesh = 0;
    uint64_t materialId = 0;
    uint64_t materialVersion = 0;
    const void* texture = nullptr;
    uint64_t textureVersion = 0;
    glm::mat4 model{1.0f};
    bool castShadows = false;
    bool receiveShadows = false;
    int sortingOrder = 0;

    static ItemLook Of(const DrawItem& item);
    bool operator==(const ItemLook&) const = default;
    // The same but for the version of the same mesh.
    bool SameButMeshVersion(const ItemLook& other) const;
};

} // namespace rivulet::engine
