/*
 * Chooses a sign template by game mode and places an instance of it under this object. The design
 * room's level decides the mode when there is one, otherwise the current rules do.
 */
#include "game/hud/GameModeSigns.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardManager.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"

namespace rivulet::game {

engine::GameObject* GameModeSigns::InstantiateTemplate() {
    if (!GameManager::Instance() || !BoardManager::Instance()) return nullptr;
    const LevelAsset* designed = DesignRoomLevel();
    const GameModeManager* rules = CurrentRules();
    if (!designed && !rules) return nullptr;
    // `rules` may be null here only when `designed` is set, which the check above ensures.
    const GameModesEnum mode = designed ? designed->LevelFeatures.GameMode : rules->GameMode;
    const engine::ObjectTemplate* sign = TemplateFor(mode);
    if (!sign || !sign->Valid()) return nullptr;
    // Built where the template puts it, so its own rotation is known, then moved here.
    engine::GameObject* placed = engine::Instantiate(*sign);
    placed->transform.SetPosition(transform->Position());
    // Parented after the move and with its world placement kept, so this object's own rotation
    // does not turn the sign.
    placed->transform.SetParent(transform, true);
    return placed;
}

const engine::ObjectTemplate* GameModeSigns::TemplateFor(GameModesEnum mode) const {
    switch (mode) {
    case GameModesEnum::LimitedSteps:
        return &stepsSignTemplate;
    case GameModesEnum::LimitedWater:
        return &waterSignTemplate;
    case GameModesEnum::Simple:
        return &unlimitedSignTemplate;
    }
    // Reached only by a value outside the cases above; the caller then places nothing.
    return nullptr;
}

} // namespace rivulet::game
