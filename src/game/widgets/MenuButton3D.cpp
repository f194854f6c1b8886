#include "game/widgets/MenuButton3D.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"

namespace rivulet::game {

void MenuButton3D::Start() {
    if (engine::SpriteRenderer* normal = normalRenderer.get())
        normal->SetColor(Style::Instance()->style.button3DNormal);
}

void MenuButton3D::OnPointerDown(const engine::PointerEventData&) {
    if (clickable) Press();
}

void MenuButton3D::OnPointerUp(const engine::PointerEventData&) {
    if (clickable) Release();
}

void MenuButton3D::OnPointerClick(const engine::PointerEventData& data) {
    if (!clickable) return;
    Button3D::OnPointerClick(data);
    OnClick();
}

} // namespace rivulet::game
