/*
 * Turns a SprayLook into a configured particle system. A look with a burst becomes one puff, and
 * one without it a steady stream; both shrink or grow towards endSize and fade out over each
 * particle's life.
 */
#include "game/scenes/SprayLook.h"

#include "engine/core/GameObject.h"
#include "game/scenes/BoardMaterials.h"

namespace rivulet::game {

engine::ParticleSystem* AddSpray(engine::GameObject& object, const SprayLook& look) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->SetSharedMaterial(BoardMaterials::Particles());
    particles->main.playOnAwake = false;
    particles->main.startLifetimeMin = look.lifetime.x;
    particles->main.startLifetimeMax = look.lifetime.y;
    particles->main.startSpeedMin = look.speed.x;
    particles->main.startSpeedMax = look.speed.y;
    particles->main.startSizeMin = look.size.x;
    particles->main.startSizeMax = look.size.y;
    particles->main.gravityModifier = look.gravity;
    particles->main.startColor = look.color;
    // This must cover rate times lifetime: the default look has up to 40 * 0.5 = 20 alive, well
    // under its 80.
    particles->main.maxParticles = look.maxParticles;
    particles->shape.shape = look.shape;
    particles->shape.radius = look.radius;
    particles->shape.angle = look.angle;
    particles->emission.rateOverTime = look.rate;
    // A stream that has filled out keeps its look; held still it costs no redrawing.
    particles->main.holdWhenSteady = look.burst == 0;
    if (look.burst > 0) {
        // A single puff: no stream, no repeat.
        particles->main.loop = false;
        // The burst fires at time zero, so the longest lifetime is enough for its last particle to
        // die.
        particles->main.duration = look.lifetime.y;
        particles->emission.bursts = {{0.0f, look.burst}};
    }
    // With endSize 0.5, a particle born at 0.1 ends at 0.05.
    particles->overLifetime.size = engine::Curve::Linear(0.0f, 1.0f, 1.0f, look.endSize);
    particles->overLifetime.alpha = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    return particles;
}

} // namespace rivulet::game
