#pragma once
// The droplets and dust of the board, described as looks: how long particles live, how fast
// and how big they start, what pulls them down and how they fade. One place turns a look
// into a particle system, so the plume, the waterfalls' spray and the turn's dust differ only
// in their numbers.

#include "engine/render/ParticleSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

struct SprayLook {
    glm::vec2 lifetime{0.3f, 0.5f}; // seconds, min and max
    glm::vec2 speed{0.5f, 1.0f};    // units per second
    glm::vec2 size{0.05f, 0.1f};
    float gravity = 0.35f; // times 9.81 downwards
    glm::vec4 color{1.0f};
    int maxParticles = 80;
    engine::ParticleShape shape = engine::ParticleShape::Cone;
    float radius = 0.1f;
    float angle = 25.0f;  // degrees, for the cone
    float rate = 40.0f;   // particles per second while it plays
    int burst = 0;        // particles at once when it plays (dust)
    float endSize = 1.0f; // size at the end of a particle's life, as a fraction
};

// A particle system on `object` with the look, in the board's droplet material. It plays
// only when told to.
engine::ParticleSystem* AddSpray(engine::GameObject& object, const SprayLook& look);

} // namespace rivulet::game
