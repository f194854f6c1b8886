#include "game/scenes/LevelStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/board/BoardManager.h"
#include "game/core/RecordNames.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {

void LevelStandIn::ChooseLevel(LevelAsset level) {
    chosen_ = std::move(level);
}

const LevelAsset* LevelStandIn::ChosenLevel() {
    // Points into the stored choice, so do not keep it past ClearChoice.
    return chosen_ ? &*chosen_ : nullptr;
}

void LevelStandIn::ClearChoice() {
    chosen_.reset();
}

void LevelStandIn::Start() {
    // The choice is not cleared here, so reopening the scene builds the same level again.
    if (!LevelLoader::Instance() && chosen_) PlaceScenery(*chosen_);
    if (!LevelLoader::Instance() && chosen_ && board) builtBoard_ = board->LoadFromLevelAsset(*chosen_);
    if (!SceneController::Instance()) StartRoutine(StartWaterOnceNetworkIsUp());
}

void LevelStandIn::PlaceScenery(const LevelAsset& level) {
    GameManager* session = GameManager::Instance();
    // Design rooms get no scenery, and surroundings already present are not replaced.
    if (!session || session->IsGenerationRoom() || session->Environment) return;
    const engine::ObjectTemplate* scenery =
        engine::Templates::Find(LevelEnvironmentName(level.id.ChapterNum, level.id.LevelNum));
    if (scenery && scenery->Valid()) session->Environment = engine::Instantiate(*scenery);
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
