#include "game/rules/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace rivulet::game {

GameManager* GameManager::Instance() {
    return instance_.get();
}

void GameManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance_ = this;
}

void GameManager::Start() {
    // In the design room turns are allowed from the start; in a level the sky-clear opens play.
    gameRunning_ = isGenerationRoom_;
}

void GameManager::OnDestroy() {
    if (instance_.get() == this) instance_.Reset();
}

} // namespace rivulet::game
