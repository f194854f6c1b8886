#pragma once
// Compiles the shader variants the game draws with ahead of the scenes that need them:
// when it is created it asks the renderer to warm up its collection, unless that is done
// already. The renderer does it once the frame under way has been drawn, so the first
// picture does not wait for it.

#include "engine/core/Behaviour.h"
#include "engine/render/ShaderVariantCollection.h"

#include <memory>

namespace rivulet::game {

class ShaderVariantsLoader : public engine::Behaviour {
public:
    // Set by the start-up scene's builder: every variant of the built-in materials.
    std::shared_ptr<engine::ShaderVariantCollection> shaderVariantCollection;

protected:
    void Awake() override;
};

} // namespace rivulet::game
