/*
 * Flips the stored sound setting on a click and then reads it back to choose the button's sprites.
 */
#include "game/audio/MusicButton.h"

#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"

namespace rivulet::game {

void MusicButton::Start() {
    MenuButton3D::Start();
    UpdateState();
}

void MusicButton::Toggle() {
    if (SoundManager* sound = SoundManager::Instance()) sound->SoundOnOff();
    UpdateState();
}

void MusicButton::UpdateState() {
    if (!SoundManager::Instance()) return;
    // The sprites lie in pairs, resting then pressed: sound off starts at 2, so its pressed face
    // is sprites[3].
    const size_t first = SoundManager::soundOn() ? 0 : 2;
    if (engine::SpriteRenderer* normal = normalRenderer.get()) normal->SetSprite(sprites[first]);
    if (engine::SpriteRenderer* pressed = pressedRenderer.get()) pressed->SetSprite(sprites[first + 1]);
}

} // namespace rivulet::game
