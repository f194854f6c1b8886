/*
 * Lights the stars under the pointer and turns a click into a stored answer and a visit to the
 * store page. Each RateStar passes its pointer events and its index to the dialog, which colours
 * all the images, and does nothing without a dialog.
 */
#include "game/services/rating/PleaseRateGameDialog.h"

#include "engine/core/PersistentKeys.h"
#include "engine/ui/UiImage.h"
#include "game/progress/Tags.h"
#include "game/services/rating/ReleaseManager.h"

namespace rivulet::game {

bool PleaseRateGameDialog::Rated() {
    return engine::PersistentKeys::GetInt(Tags::RATE_GAME, 0) != 0;
}

void PleaseRateGameDialog::OnEnable() {
    // A prompt shown again (a restart's next dialog) starts unlit.
    StarExit(0);
}

// With index 2, images 0 to 2 light up and the later ones go dark. Empty image slots are skipped
// but still count.
void PleaseRateGameDialog::StarDownOrEnter(int starIndex) {
    for (size_t i = 0; i < images.size(); ++i)
        if (engine::UiImage* image = images[i].get())
            image->color = static_cast<int>(i) <= starIndex ? starActive : starInactive;
}

void PleaseRateGameDialog::StarExit(int) {
    for (const engine::Ref<engine::UiImage>& image : images)
        if (image) image->color = starInactive;
}

void PleaseRateGameDialog::StarClicked(int) {
    // Any star counts as having rated, and the key is set even when there is no ReleaseManager to
    // open the link.
    engine::PersistentKeys::SetInt(Tags::RATE_GAME, 1);
    if (const ReleaseManager* release = ReleaseManager::instance()) release->OpenAppLink();
}

void RateStar::OnPointerDown(const engine::PointerEventData&) {
    if (dialog) dialog->StarDownOrEnter(index);
}

void RateStar::OnPointerEnter(const engine::PointerEventData&) {
    if (dialog) dialog->StarDownOrEnter(index);
}

void RateStar::OnPointerExit(const engine::PointerEventData&) {
    if (dialog) dialog->StarExit(index);
}

void RateStar::OnPointerClick(const engine::PointerEventData&) {
    if (dialog) dialog->StarClicked(index);
}

} // namespace rivulet::game
