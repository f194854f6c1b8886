#pragma once
// A CPU particle system drawn as camera-facing billboards in the transparent pass.
//
// Configuration is plain data in `main`, `emission`, `shape` and `overLifetime`; a
// change there affects particles emitted from then on. Simulation runs in Update with
// the world's scaled frame time, so time scale 0 freezes it.
// Play, Stop and Clear act on the child systems too unless told otherwise. Stop with
// StopEmitting lets the living particles run out their lifetime; StopEmittingAndClear
// removes them at once; FadeOut stops emitting and lets every living particle go within a
// given time, each through the end of its own lifetime curves.
//
// A looping stream that has run at one rate for its longest lifetime looks the same from
// then on; with `main.holdWhenSteady` it keeps that look still (its particles stay where
// they are, nothing is simulated or redrawn) until it is played, stopped, cleared, moved
// or its rate changes. Billboards are rebuilt only when the particles or the camera's
// axes changed.

#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace rivulet::engine {

struct ParticleMainModule {
    float duration = 5.0f; // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetimeMin = 5.0f;
    float startLifetimeMax = 5.0f;
    float startLifetimeMultiplier = 1.0f;
    float startSpeedMin = 5.0f;
    float startSpeedMax = 5.0f;
    float startSizeMin = 1.0f;
    float startSizeMax = 1.0f;
    glm::vec4 startColor{1.0f};   // sRGB, straight alpha
    float gravityModifier = 0.0f; // times 9.81 world units per second squared, downwards
    int maxParticles = 1000;
    bool simulateInWorldSpace = true;
    // Still picture once the stream is steady (see above); for looping systems without bursts.
    bool holdWhenSteady = false;
    // Seconds gathered before the particles move on; 0 moves them every frame. Slow ambient
    // effects (snow) step a few times a second, and so are drawn again only that often.
    float stepInterval = 0.0f;
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 0;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f; // particles per second, times the multiplier
    float rateOverTimeMultiplier = 1.0f;
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShape {
    Sphere, // from the centre outwards, anywhere inside the radius
    Cone,   // along +z, spreading by `angle`, from a disc of `radius`
    Box,    // anywhere inside `boxSize`, moving along +z
};

struct ParticleShapeModule {
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f; // degrees
    glm::vec3 boxSize{1.0f};
};

struct ParticleOverLifetimeModule {
    // Multipliers over normalised age (0 at birth, 1 at death).
    Curve size = Curve::Constant(1.0f);
    Curve alpha = Curve::Constant(1.0f);
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleOverLifetimeModule overLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Stops emitting and shortens what is left of each living particle's life to at most
    // `seconds`, so that the system is empty by then.
    void FadeOut(float seconds, bool withChildren = true);
    // Removes the living particles; playing goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` as a frame would.
    void Simulate(float seconds);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Holding its steady look still (see holdWhenSteady).
    bool IsHolding() const { return holding_; }
    // Playing or holding living particles (children too by default).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void SetSeed(uint64_t seed) { random_.Seed(seed); }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    void CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void EmitOverTime(float seconds);
    void EmitBursts(float before, float after);
    void Spawn();
    void Age(float seconds);
    void BuildBillboards(const ViewContext& view);
    float EffectiveRate() const;
    // Moves the steady clock on, holds when it is full and lets go when what the look
    // depends on changed. True while holding.
    bool UpdateHold(float seconds);
    void LetGo();
    void ParticlesChanged();

    float unsimulated_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0; // fractional particles owed by the rate
    std::vector<Particle> particles_;
    bool holding_ = false;
    float steadySeconds_ = 0;
    float steadyRate_ = -1;
    glm::mat4 steadyPlacement_{1.0f};
    bool billboardsStale_ = true;
    glm::vec3 billboardRight_{0.0f};
    glm::vec3 billboardUp_{0.0f};
    Random random_{0x9a271c1e};
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_;
};

} // namespace rivulet::engine
