#include "game/scenery/SnowController.h"

#include "engine/render/ParticleSystem.h"
#include "game/scenery/SeasonsManager.h"

namespace rivulet::game {

void SnowController::Start() {
    if (snow && IsWinterSeason(SeasonsManager::Current())) snow->Play();
}

} // namespace rivulet::game
