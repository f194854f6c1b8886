#pragma once
// The menu's settings button: a cog in the top corner that opens the settings panel.

#include "engine/core/Object.h"
#include "game/widgets/MenuButton3D.h"

namespace rivulet::game {

class SettingsPanel;

class SettingsButton : public MenuButton3D {
public:
    engine::Ref<SettingsPanel> panel;

protected:
    void OnClick() override;
};

} // namespace rivulet::game
