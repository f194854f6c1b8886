/*
 * Derives a face from the cloud script's status and swaps the sprites of the resting and pressed
 * renderers to match. Start subscribes UpdateFace to the status event and calls it once for the
 * first look. A click sets no face itself; a change reaches the button through that event.
 */
#include "game/progress/CloudSavesButton.h"

#include "engine/render/SpriteRenderer.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/PlayGamesScript.h"

namespace rivulet::game {

CloudSavesButton::Face CloudSavesButton::CurrentFace() {
    const PlayGamesScript* cloud = PlayGamesScript::Instance();
    if (!cloud) return Face::LocalOnly;
    const PlayGamesScript::Status& status = cloud->SyncStatus();
    // Trouble outranks the folder test, so a failure asks for attention even when no folder is
    // chosen.
    if (status.trouble != PlayGamesScript::Trouble::None) return Face::Attention;
    if (!PlayGamesScript::ChosenFolder()) return Face::LocalOnly;
    return status.signedIn ? Face::Synced : Face::Attention;
}

void CloudSavesButton::Start() {
    MenuButton3D::Start();
    if (PlayGamesScript* cloud = PlayGamesScript::Instance()) {
        cloud->StatusChangedEvent.Subscribe(this, &CloudSavesButton::UpdateFace);
        listening_ = true;
    }
    UpdateFace();
}

void CloudSavesButton::OnDestroy() {
    if (PlayGamesScript* cloud = PlayGamesScript::Instance(); cloud && listening_)
        cloud->StatusChangedEvent.Unsubscribe(this, &CloudSavesButton::UpdateFace);
}

void CloudSavesButton::UpdateFace() {
    // The cloud reports after every round of syncing, mostly with nothing new to show: an
    // unchanged face is left alone, so a menu at rest is not drawn again for it.
    const Face face = CurrentFace();
    // shown_ starts as LocalOnly, so without faceSet_ a first face of LocalOnly would pass for
    // unchanged and its sprites would not be set.
    if (faceSet_ && face == shown_) return;
    faceSet_ = true;
    shown_ = face;
    // Each face owns two neighbouring sprites, resting then pressed: Attention is 2, so its pair
    // sits at 4 and 5.
    const size_t first = static_cast<size_t>(shown_) * 2;
    if (engine::SpriteRenderer* normal = normalRenderer.get(); normal && sprites[first])
        normal->SetSprite(sprites[first]);
    if (engine::SpriteRenderer* pressed = pressedRenderer.get(); pressed && sprites[first + 1])
        pressed->SetSprite(sprites[first + 1]);
}

void CloudSavesButton::OnClick() {
    if (PlayGamesScript* cloud = PlayGamesScript::Instance()) cloud->StartGPGSInit();
    if (panel) panel->Open();
}

} // namespace rivulet::game
