/*
 * Lists shader variants and queues them with the current render system, which compiles them after
 * drawing and then marks the collection.
 */
#include "engine/render/ShaderVariantCollection.h"

#include "engine/render/RenderSystem.h"

namespace rivulet::engine {

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::AllBuiltIn() {
    auto collection = std::make_shared<ShaderVariantCollection>();
    // 3 shaders x 3 blends x 2 culls give 18 variants.
    for (ShaderKind shader : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Gradient})
        for (BlendMode blend : {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive})
            for (CullMode cull : {CullMode::Back, CullMode::None})
                collection->variants.push_back({shader, blend, cull});
    return collection;
}

// The collection must be owned by a shared_ptr, as shared_from_this() needs one. Without a render
// system it stays unmarked, so a later call can still queue it.
void ShaderVariantCollection::WarmUp() {
    if (warmedUp_) return;
    if (RenderSystem* renderer = RenderSystem::Current()) renderer->WarmUpAfterFrame(shared_from_this());
}

} // namespace rivulet::engine
