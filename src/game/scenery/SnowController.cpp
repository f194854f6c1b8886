/*
 * Starts the snow in winter looks, then fades or replays it as the scenery rests and stirs. The
 * season is read once, at start.
 */
#include "game/scenery/SnowController.h"

#include "engine/render/ParticleSystem.h"
#include "game/scenery/SceneryRest.h"
#include "game/scenery/SeasonsManager.h"

namespace rivulet::game {

void SnowController::Start() {
    snowy_ = snow && IsWinterSeason(SeasonsManager::Current());
    if (snowy_) snow->Play();
}

void SnowController::Update() {
    // The snow reference is tested again each frame before use.
    if (!snowy_ || !snow) return;
    const bool resting = SceneryRest::AtRest();
    if (resting && snow->IsEmitting())
        snow->FadeOut(kEaseOffSeconds);
    else if (!resting && !snow->IsPlaying())
        snow->Play();
}

} // namespace rivulet::game
