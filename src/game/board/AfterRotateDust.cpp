/*
 * Keeps one particle system for the whole scene: it is coloured once on waking, then slid under
 * the piece and replayed whenever OnRotateFinish is called.
 */
#include "game/board/AfterRotateDust.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AbstractShape.h"
#include "game/core/PlayerSettings.h"
#include "game/scenery/SeasonsManager.h"

namespace rivulet::game {

// Only red, green and blue are replaced; the opacity set on the particle system stays.
void AfterRotateDust::Awake() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    // In the snowy seasons a turn throws up snow rather than earth.
    if (ps && IsWinterSeason(SeasonsManager::Current()))
        ps->main.startColor = glm::vec4(kSnowColor, ps->main.startColor.w);
}

void AfterRotateDust::OnRotateFinish(AbstractShape* shape) {
    if (!shape) return;
    const glm::vec3 piece = shape->transform->Position();
    const glm::vec3 here = transform->Position();
    transform->SetPosition({piece.x, here.y, piece.z});
    // Reduced motion skips the playing only; the move above still happens.
    if (engine::ParticleSystem* particles = ps.get(); particles && !PlayerSettings::ReducedMotion())
        particles->Play();
}

} // namespace rivulet::game
