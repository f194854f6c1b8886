/*
 * Gives the session its rules and end-of-level dialog where it has none, and adds the mode panel
 * and the undo control.
 */
#include "game/rules/LevelSceneRules.h"

#include "engine/core/GameObject.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/rules/LevelEndOverlay.h"
#include "game/rules/ModePanel.h"
#include "game/rules/UndoControl.h"

namespace rivulet::game {

void AddRulesToLevelScene(GameManager& session) {
    if (!session.gameModeManager())
        session._gameModeManager =
            engine::GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    // Made without a check, like the undo control below, so call this once per scene.
    ModePanel::Create();
    if (!session.gameOverDialog) session.gameOverDialog = LevelEndOverlay::Create();
    UndoControl::Create();
}

} // namespace rivulet::game
