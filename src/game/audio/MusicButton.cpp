#include "game/audio/MusicButton.h"

#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/core/Style.h"

namespace rivulet::game {

void MusicButton::Start() {
    // The resting tint every 3D button returns to after a press.
    if (engine::SpriteRenderer* normal = normalRenderer.get())
        normal->SetColor(Style::Instance()->style.button3DNormal);
    UpdateState();
}

void MusicButton::OnPointerDown(const engine::PointerEventData&) {
    if (clickable) Press();
}

void MusicButton::OnPointerUp(const engine::PointerEventData&) {
    if (clickable) Release();
}

void MusicButton::OnPointerClick(const engine::PointerEventData& data) {
    if (!clickable) return;
    Button3D::OnPointerClick(data);
    Toggle();
}

void MusicButton::Toggle() {
    if (SoundManager* sound = SoundManager::Instance()) sound->SoundOnOff();
    UpdateState();
}

void MusicButton::UpdateState() {
    if (!SoundManager::Instance()) return;
    const size_t first = SoundManager::soundOn() ? 0 : 2;
    if (engine::SpriteRenderer* normal = normalRenderer.get()) normal->SetSprite(sprites[first]);
    if (engine::SpriteRenderer* pressed = pressedRenderer.get()) pressed->SetSprite(sprites[first + 1]);
}

} // namespace rivulet::game
