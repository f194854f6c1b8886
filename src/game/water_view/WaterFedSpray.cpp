#include "game/water_view/WaterFedSpray.h"

#include "engine/render/ParticleSystem.h"
#include "game/core/Style.h"
#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

void WaterFedSpray::Update() {
    if (!water || !spray) return;
    const StyleAsset& tuning = Style::Instance()->style;
    // The same line at which the surface shows water and reports its exits.
    const bool wet = water->FullestExitLevel() * tuning.yAtFullFilled > tuning.yBecomeVisible;
    if (wet && !spray->IsEmitting()) spray->Play();
    if (!wet && spray->IsEmitting()) spray->Stop();
}

} // namespace rivulet::game
