#include "game/services/rating/RateButton.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/services/rating/ReleaseManager.h"

namespace rivulet::game {

void RateButton::Start() {
    // The resting tint every 3D button returns to after a press.
    if (engine::SpriteRenderer* normal = normalRenderer.get())
        normal->SetColor(Style::Instance()->style.button3DNormal);
}

void RateButton::OnPointerDown(const engine::PointerEventData&) {
    if (clickable) Press();
}

void RateButton::OnPointerUp(const engine::PointerEventData&) {
    if (clickable) Release();
}

void RateButton::OnPointerClick(const engine::PointerEventData& data) {
    if (!clickable) return;
    Button3D::OnPointerClick(data);
    if (const ReleaseManager* release = ReleaseManager::instance()) release->OpenAppLink();
}

} // namespace rivulet::game
