/*
 * Moves the menu sky's gradient between chapter palettes. Start shows the current chapter's
 * palette at once; a later choice runs Blend, which writes mixed colours through Apply each frame
 * and gives the same top colour to the chapter materials as fog. The colours on show are kept only
 * in the material, so Shown reads them back from there.
 */
#include "game/scenery/BackgroundGradient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"
#include "game/progress/SaveManager.h"

#include <algorithm>

namespace rivulet::game {
namespace {

constexpr const char* kColorTop = "_ColorTop";
constexpr const char* kColorMid = "_ColorMid";
constexpr const char* kColorBot = "_ColorBot";
constexpr const char* kFogColorTop = "_FogColorTop";

} // namespace

void BackgroundGradient::Start() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* renderer = meshRenderer.get()) material = renderer->GetMaterial();
    curve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    if (!animate) return;
    const SaveManager* progress = SaveManager::Instance();
    // Without a SaveManager the sky opens on chapter 0; an index with no palette leaves the
    // material's colours as they are.
    const int chapter = progress ? progress->CurrentChapterNum() : 0;
    if (chapter >= 0 && static_cast<size_t>(chapter) < colors.size()) {
        const GradientPalette& palette = colors[static_cast<size_t>(chapter)];
        Apply(palette);
        SetChapterFog(palette.colorTop);
    }
}

void BackgroundGradient::OnChapterSelected(int chapterIndex) {
    if (!IsActiveAndEnabled() || !animate) return;
    if (chapterIndex < 0 || static_cast<size_t>(chapterIndex) >= colors.size()) return;
    ReplaceRoutine(animation, Blend(colors[static_cast<size_t>(chapterIndex)]));
}

engine::Routine BackgroundGradient::Blend(GradientPalette target) {
    // Read once, before the first step: reading it again each frame would mix from colours that
    // are already partly blended.
    const GradientPalette from = Shown();
    float progress = 0.0f;
    do {
        // Four frames of 0.25 s bring progress to 1 and end the blend. The test comes after the
        // body, so even a frame longer than kBlendSeconds still writes its colours once.
        progress += engine::Time::DeltaTime() / kBlendSeconds;
        const float f = std::clamp(curve.Evaluate(progress), 0.0f, 1.0f);
        Apply({glm::mix(from.colorTop, target.colorTop, f), glm::mix(from.colorMid, target.colorMid, f),
               glm::mix(from.colorBot, target.colorBot, f)});
        SetChapterFog(glm::mix(from.colorTop, target.colorTop, f));
        co_await engine::NextFrame{};
    } while (progress < 1.0f);
}

void BackgroundGradient::Apply(const GradientPalette& palette) {
    engine::Material* shown = material.get();
    if (!shown) return;
    shown->SetColor(kColorTop, palette.colorTop);
    shown->SetColor(kColorMid, palette.colorMid);
    shown->SetColor(kColorBot, palette.colorBot);
}

void BackgroundGradient::SetChapterFog(glm::vec4 color) {
    const StyleAsset& style = Style::Instance()->style;
    // An empty name in the style skips that material.
    for (const std::string& name : {style.chaptersMatTopLocked, style.chaptersMatTop})
        if (!name.empty()) MaterialLibrary::Get(name)->SetColor(kFogColorTop, color);
}

GradientPalette BackgroundGradient::Shown() const {
    const engine::Material* shown = material.get();
    if (!shown) return {};
    return {shown->GetColor(kColorTop), shown->GetColor(kColorMid), shown->GetColor(kColorBot)};
}

} // namespace rivulet::game
