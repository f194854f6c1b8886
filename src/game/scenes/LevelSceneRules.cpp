/*
 * Gives a session its rules and panel: a GameModeManager already linked is kept, while
 * ModePanel::Create runs on each call.
 */
#include "game/scenes/LevelSceneRules.h"

#include "engine/core/GameObject.h"
#include "game/hud/ModePanel.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"

namespace rivulet::game {

void AddRulesToLevelScene(GameManager& session) {
    if (!session.gameModeManager())
        session._gameModeManager =
            engine::GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    ModePanel::Create();
}

} // namespace rivulet::game
