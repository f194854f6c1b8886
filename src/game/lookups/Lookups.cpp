/*
 * Answers each question by asking the singletons at the moment of the call and keeps nothing
 * between calls, so callers should ask again rather than store a pointer across scenes. Each link
 * of a chain is tested before the next is followed, so a missing one yields null or false.
 */
#include "game/lookups/Lookups.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/board/BoardManager.h"
#include "game/camera/CameraMan.h"
#include "game/flow/SceneController.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {

GameManager* Session() {
    return GameManager::Instance();
}

ConnectionManager* Network() {
    return ConnectionManager::Instance();
}

GameModeManager* CurrentRules() {
    GameManager* session = Session();
    return session ? session->gameModeManager() : nullptr;
}

bool InDesignRoom() {
    const GameManager* session = Session();
    // The scene's name decides only when there is no session or the session is not marked.
    if (session && session->IsGenerationRoom()) return true;
    const engine::Scene* active = engine::World::Current().scenes.ActiveScene();
    return active && active->Name() == Tags::SCENE_GENERATION_ROOM;
}

const LevelAsset* DesignRoomLevel() {
    // Tested first because an ordinary level has a board too, and its record must not be returned.
    if (!InDesignRoom()) return nullptr;
    const BoardManager* board = BoardManager::Instance();
    return board ? board->level() : nullptr;
}

CloudsParticles* LevelSky() {
    const SceneController* controller = SceneController::Instance();
    const CameraMan* camera = controller ? controller->cameraMan.get() : nullptr;
    return camera ? camera->clouds() : nullptr;
}

} // namespace rivulet::game
