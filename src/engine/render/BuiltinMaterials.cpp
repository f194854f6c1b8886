/*
 * Builds each shared material on the first call for it and returns the same one afterwards; the
 * function-local statics make that happen once even if threads race. The three transparent
 * materials start from one recipe, and the particle one also gets a dot texture computed here.
 */
#include "engine/render/BuiltinMaterials.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rivulet::engine::BuiltinMaterials {
namespace {

std::shared_ptr<Material> MakeTransparentUnlit(const char* name) {
    auto material = std::make_shared<Material>(ShaderKind::Unlit, name);
    material->SetBlend(BlendMode::Transparent);
    material->SetCull(CullMode::None);
    return material;
}

// A round dot with a soft edge: reads as a puff of cloud, spray or dust at any size.
std::shared_ptr<Texture> MakeSoftDot() {
    constexpr int Size = 64;
    // Every byte starts at 255, so the dot is white throughout and the loop writes only the alpha.
    std::vector<uint8_t> pixels(Size * Size * 4, 255);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Measures from the pixel's centre, which keeps the dot symmetric: x = 0 gives -0.984
            // and x = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / Size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / Size * 2.0f - 1.0f;
            // Corners lie about 1.39 from the middle, so without the clamp their fade would be
            // negative.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The cubic flattens the ramp at both ends, so neither rim nor middle shows a crease:
            // a fade of 0.5 gives 128, and 0.25 gives 40.
            pixels[static_cast<size_t>((y * Size + x) * 4 + 3)] =
                static_cast<uint8_t>(std::lround(fade * fade * (3.0f - 2.0f * fade) * 255.0f));
        }
    }
    return std::make_shared<Texture>(Size, Size, std::move(pixels));
}

} // namespace

const std::shared_ptr<Material>& Default() {
    static const auto material = std::make_shared<Material>(ShaderKind::Lit, "Default-Lit");
    return material;
}

const std::shared_ptr<Material>& Sprite() {
    static const auto material = MakeTransparentUnlit("Default-Sprite");
    return material;
}

const std::shared_ptr<Material>& Text() {
    static const auto material = MakeTransparentUnlit("Default-Text");
    return material;
}

const std::shared_ptr<Material>& Particle() {
    static const auto material = [] {
        auto particle = MakeTransparentUnlit("Default-Particle");
        particle->SetMainTexture(MakeSoftDot());
        return particle;
    }();
    return material;
}

} // namespace rivulet::engine::BuiltinMaterials
