#pragma once
// The menu row's rate and cloud-saves slots, and the round 3D button both are made of:
// a face, its pressed look as child 0, a collider and the button component. The rate slot
// also carries the reminder to rate the game (RateGameTitle) below the button.

#include <string>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game::MenuButtonTemplates {

// The face `sprite` on `slot`, with "<sprite>_pressed" as its pressed look and the
// collider of the row's buttons; the caller adds the button component.
void BuildRoundButton(engine::GameObject& slot, const std::string& sprite);

void BuildRateButton(engine::GameObject& slot);
// The cloud-saves button, with the panel it opens (built into the same scene).
void BuildCloudSavesButton(engine::GameObject& slot);
// The settings button, with the panel it opens; built after the row, so that the panel has
// its row to the cloud-saves panel when the menu has one.
void BuildSettingsButton(engine::GameObject& slot);

// Chapters in which the rate title may show: every one after the first, whose start shows
// the player has stayed with the game.
inline constexpr int kRateTitleFirstChapter = 1;
inline constexpr int kRateTitleLastChapter = 63;

} // namespace rivulet::game::MenuButtonTemplates
