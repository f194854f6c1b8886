#include "game/tutorial/ShapeTutorialAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardBatching.h"
#include "game/board/BoardManager.h"
#include "game/core/Style.h"
#include "game/scenery/SceneryRest.h"

namespace rivulet::game {
namespace {

constexpr const char* kAttenuation = "_LightAttenuation";

// The board's merged mesh draws in the shared material, so a pulsing piece draws itself.
BoardBatching* Batcher() {
    const BoardManager* board = BoardManager::Instance();
    return board ? board->boardBatching.get() : nullptr;
}

} // namespace

void ShapeTutorialAnimator::StartPulseAnimation() {
    continuePulse = true;
    if (BoardBatching* batcher = Batcher()) batcher->KeepOutOfBatch(gameObject);
    ReplaceRoutine(tutorialAnim, Pulse());
}

void ShapeTutorialAnimator::StopPulseAnimation() {
    continuePulse = false;
}

void ShapeTutorialAnimator::StopImmediatelyPulseAnimation() {
    continuePulse = false;
    StopRoutine(tutorialAnim);
    RestoreSharedMaterials();
}

void ShapeTutorialAnimator::OnDisable() {
    // Deactivation stops the routine; the piece must not keep a half-bright look.
    RestoreSharedMaterials();
}

void ShapeTutorialAnimator::RestoreSharedMaterials() {
    if (sharedMaterials_.empty()) return;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetSharedMaterials(sharedMaterials_);
    sharedMaterials_.clear();
    if (BoardBatching* batcher = Batcher()) batcher->ReturnToBatch(gameObject);
}

engine::Routine ShapeTutorialAnimator::Pulse() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) co_return;
    // 1. The piece's own copy of its material, and its brightness now as the base.
    if (sharedMaterials_.empty()) sharedMaterials_ = renderer->SharedMaterials();
    const std::shared_ptr<engine::Material> material = renderer->GetMaterial();
    if (!material) co_return;
    const float base = material->FindFloat(kAttenuation).value_or(1.0f);
    const engine::Curve& curve = Style::Instance()->style.tutorialPulseCurve;
    const float length = curve.LastKeyTime();
    if (length <= 0.0f) co_return;
    for (;;) {
        // 2. One pulse along the curve.
        for (float progress = 0.0f; progress < length;) {
            progress += engine::Time::SmoothDeltaTime();
            material->SetFloat(kAttenuation, curve.Evaluate(std::min(progress, length) / length) * base);
            co_await engine::NextFrame{};
        }
        // 3. Rest, then the next pulse, unless told to stop.
        if (!continuePulse) break;
        co_await engine::Seconds{kRestSeconds};
        co_await engine::NextFrame{};
        // Left alone, the piece stops beckoning; the hand still shows the move (TutorialManager).
        co_await engine::WaitUntil{[] { return !SceneryRest::AtRest(); }};
    }
    material->SetFloat(kAttenuation, base);
    RestoreSharedMaterials();
}

} // namespace rivulet::game
