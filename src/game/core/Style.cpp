/*
 * Loads the tuning record while the holder is constructed, then at Start pushes values from it
 * into shared materials and render settings. The quality level comes through the
 * storedQualityLevel hook and picks one of two fixed looks, which sets shadows, edge smoothing and
 * the channel material together.
 */
#include "game/core/Style.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MaterialLibrary.h"

namespace rivulet::game {
namespace {

// World heights between which the locked chapters fade in from below.
constexpr glm::vec4 kLockedChapterTransparencyY{-5.5f, 16.0f, 0.0f, 0.0f};

struct QualityLook {
    engine::ShadowQuality shadows;
    bool smoothEdges;
    float aoStrength;
    float lightAttenuation;
};
constexpr QualityLook kLowQuality{engine::ShadowQuality::Off, false, 1.1f, 0.87f};
constexpr QualityLook kHighQuality{engine::ShadowQuality::Soft, true, 0.8f, 0.95f};

} // namespace

Style::Style() {
    LoadRecord();
}

void Style::Start() {
    for (const std::string& name : {style.chaptersMatTopLocked, style.chaptersMatBottomLocked})
        if (!name.empty())
            MaterialLibrary::Get(name)->SetVector("_TransparencyY", kLockedChapterTransparencyY);
    UpdateQualitySettings();
}

bool Style::LoadRecord() {
    auto loaded = engine::Resources::LoadRecord<StyleAsset>(kResourceName);
    if (!loaded.ok()) {
        engine::Log::Error("The tuning record could not be read: " + loaded.error().message);
        return false;
    }
    // A successful read can still hold no record: that means missing, while the error above means
    // unreadable. Both return before `style` is touched.
    if (!loaded.value()) {
        engine::Log::Error(std::string("The tuning record \"") + kResourceName + "\" is missing");
        return false;
    }
    style = std::move(*loaded.value());
    return true;
}

void Style::UpdateQualitySettings() {
    // Without the hook there is no level to ask for, so the current look stays.
    if (storedQualityLevel) ApplyQualityLevel(storedQualityLevel());
}

void Style::ApplyQualityLevel(int qualityLevel) {
    if (qualityLevel < 0) return;
    // There are only two looks: levels 1 and 5 both give the high one.
    const QualityLook& look = qualityLevel > 0 ? kHighQuality : kLowQuality;
    engine::RenderSettings::Get().SetShadows(look.shadows);
    engine::RenderSettings::Get().SetEdgeSmoothing(look.smoothEdges);
    // Shadows and smoothing are already set here; only the channel material needs a name.
    if (style.arcwayMaterial.empty()) return;
    auto material = MaterialLibrary::Get(style.arcwayMaterial);
    material->SetFloat("_AO_Strength", look.aoStrength);
    material->SetFloat("_LightAttenuation", look.lightAttenuation);
}

} // namespace rivulet::game
