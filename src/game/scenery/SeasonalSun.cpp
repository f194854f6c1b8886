/*
 * Recolours and dims the light on its own object at start, for Halloween only; without a light
 * nothing happens.
 */
#include "game/scenery/SeasonalSun.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/scenery/SeasonsManager.h"

namespace rivulet::game {

void SeasonalSun::Start() {
    if (SeasonsManager::Current() != Seasons::Halloween) return;
    if (auto* sun = GetComponent<engine::Light>()) {
        sun->SetColor(kDuskSun);
        sun->SetIntensity(kDuskIntensity);
    }
}

} // namespace rivulet::game
