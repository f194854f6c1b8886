#include "game/scenes/LevelStandIn.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {

void LevelStandIn::ChooseLevel(LevelAsset level) {
    chosen_ = std::move(level);
}

const LevelAsset* LevelStandIn::ChosenLevel() {
    return chosen_ ? &*chosen_ : nullptr;
}

void LevelStandIn::ClearChoice() {
    chosen_.reset();
}

void LevelStandIn::Start() {
    if (!LevelLoader::Instance() && chosen_ && board) builtBoard_ = board->LoadFromLevelAsset(*chosen_);
    if (!SceneController::Instance()) StartRoutine(StartWaterOnceNetworkIsUp());
}

engine::Routine LevelStandIn::StartWaterOnceNetworkIsUp() {
    // The network reads the board in this frame's start pass; the water may follow next frame.
    co_await engine::NextFrame{};
    if (ConnectionManager* network = ConnectionManager::Instance()) {
        network->OnSkyBecomeClear();
        startedWater_ = true;
    }
}

} // namespace rivulet::game
