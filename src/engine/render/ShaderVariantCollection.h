#pragma once
// The shader variants a game draws with, so that they can be compiled ahead. A driver
// compiles a program for each combination of shader and render state the first time it
// draws with it; on a software renderer that costs tens of milliseconds each, and the
// frames that meet them first stutter. Warming them up draws each once into a tiny
// target of the scene's own formats.

#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace rivulet::engine {

struct ShaderVariant {
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool operator==(const ShaderVariant&) const = default;
};

class ShaderVariantCollection : public std::enable_shared_from_this<ShaderVariantCollection> {
public:
    std::vector<ShaderVariant> variants;

    // Every shader with every blend and cull mode: all the built-in materials can draw with.
    static std::shared_ptr<ShaderVariantCollection> AllBuiltIn();

    bool IsWarmedUp() const { return warmedUp_; }
    // Has the running render system compile the variants once the frame it is on has been
    // drawn, so that the first picture is not kept waiting. Nothing without a render system.
    void WarmUp();
    // Called by the render system when its backend has compiled them.
    void MarkWarmedUp() { warmedUp_ = true; }

private:
    bool warmedUp_ = false;
};

} // namespace rivulet::engine
