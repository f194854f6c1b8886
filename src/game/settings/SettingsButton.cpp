/*
 * A click opens the referenced panel, or does nothing without one.
 */
#include "game/settings/SettingsButton.h"

#include "game/settings/SettingsPanel.h"

namespace rivulet::game {

void SettingsButton::OnClick() {
    if (SettingsPanel* opened = panel.get()) opened->Open();
}

} // namespace rivulet::game
