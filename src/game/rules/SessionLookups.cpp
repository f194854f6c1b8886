/*
 * Each lookup starts from a singleton on every call and gives null at the first missing link, so
 * callers must check the result and should not expect it to stay the same.
 */
#include "game/rules/SessionLookups.h"

#include "game/board/BoardManager.h"
#include "game/camera/CameraMan.h"
#include "game/flow/SceneController.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"

namespace rivulet::game {

GameModeManager* CurrentRules() {
    GameManager* session = GameManager::Instance();
    return session ? session->gameModeManager() : nullptr;
}

const LevelAsset* DesignRoomLevel() {
    const GameManager* session = GameManager::Instance();
    // The room check comes first, so a board loaded outside the design room still gives null.
    if (!session || !session->IsGenerationRoom()) return nullptr;
    const BoardManager* board = BoardManager::Instance();
    return board ? board->level() : nullptr;
}

CloudsParticles* LevelSky() {
    const SceneController* controller = SceneController::Instance();
    const CameraMan* camera = controller ? controller->cameraMan.get() : nullptr;
    return camera ? camera->clouds() : nullptr;
}

} // namespace rivulet::game
