/*
 * Takes a snapshot of a draw item that can be compared field by field later. The item must have a
 * mesh and a material, as both are dereferenced unchecked.
 */
#include "engine/render/ItemLook.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"

#include <memory>

namespace rivulet::engine {

ItemLook ItemLook::Of(const DrawItem& item) {
    ItemLook look;
    look.mesh = item.mesh;
    look.meshId = item.mesh->Id();
    look.meshVersion = item.mesh->Version();
    look.subMesh = item.subMesh;
    look.materialId = item.material->Id();
    look.materialVersion = item.material->Version();
    const Texture* texture = item.mainTexture;
    std::shared_ptr<Texture> materialTexture;
    // The item's own texture wins over the material's. The shared pointer keeps the latter alive
    // while its version is read; the look itself stores a bare address and owns nothing.
    if (!texture) {
        materialTexture = ShaderValues::TextureOf(*item.material, "_MainTex");
        texture = materialTexture.get();
    }
    look.texture = texture;
    look.textureVersion = texture ? texture->Version() : 0;
    look.model = item.model;
    look.castShadows = item.castShadows;
    look.receiveShadows = item.receiveShadows;
    look.sortingOrder = item.sortingOrder;
    return look;
}

bool ItemLook::SameButMeshVersion(const ItemLook& other) const {
    // Levelling one field and reusing the defaulted comparison means a newly added field is
    // compared without a change here.
    ItemLook same = other;
    same.meshVersion = meshVersion;
    return *this == same;
}

} // namespace rivulet::engine
