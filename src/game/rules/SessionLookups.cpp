#include "game/rules/ModeIndicatorSupport.h"

#include "game/board/BoardManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"

namespace rivulet::game {

GameModeManager* CurrentRules() {
    GameManager* session = GameManager::Instance();
    return session ? session->gameModeManager() : nullptr;
}

const LevelAsset* DesignRoomLevel() {
    const GameManager* session = GameManager::Instance();
    if (!session || !session->IsGenerationRoom()) return nullptr;
    const BoardManager* board = BoardManager::Instance();
    return board ? board->level() : nullptr;
}

} // namespace rivulet::game
