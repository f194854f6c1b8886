/*
 * Steps a pool of particles on the CPU and turns the living ones into a single mesh of
 * camera-facing quads. Update gathers frame time and hands it to Simulate, which ages the old
 * particles, then emits new ones by rate and by burst through Spawn. CollectDrawItems later
 * rebuilds the mesh if the particles or the camera axes changed since the last build. Two rules
 * tie the methods together: adding or removing particles must end in ParticlesChanged, or the old
 * mesh stays on screen, and whatever disturbs a steady stream must call LetGo, or a hold would
 * freeze the wrong picture.
 */
#include "engine/render/ParticleSystem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMaterials.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rivulet::engine {
namespace {

constexpr float Gravity = 9.81f;

} // namespace

ParticleSystem::ParticleSystem()
    : material_(BuiltinMaterials::Particle()), mesh_(std::make_shared<Mesh>("Particles")) {
    mesh_->MarkDynamic();
    SetCastShadows(false);
    SetReceiveShadows(false);
}

// Starts this system alone, so that each child's own playOnAwake decides for the child.
void ParticleSystem::Awake() {
    if (main.playOnAwake) Play(false);
}

// Callers act on the returned list alone, so the component search has to yield this system as well
// as its children; IsAlive skips `this` in the same search for that reason.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // A system that is already playing keeps its place in the cycle; only a stopped one starts
        // again from 0.
        if (!system->playing_) system->cycleTime_ = 0;
        system->playing_ = true;
        system->emitting_ = true;
        system->LetGo();
    }
    Changed();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->playing_ = false;
        system->emitting_ = false;
        // Drops the fraction of a particle still owed, so that a later Play counts from zero.
        system->emitDebt_ = 0;
        system->LetGo();
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) system->particles_.clear();
        system->ParticlesChanged();
    }
    Changed();
}

// Works by shortening lifetimes, never by lengthening them. With `seconds` 1, a particle of age 2
// and lifetime 5 gets lifetime 3, so its curves jump from 0.4 to about 0.67 and run on to the end;
// one with half a second left keeps it. Negative `seconds` count as 0, and the next simulated step
// then removes the particles.
void ParticleSystem::FadeOut(float seconds, bool withChildren) {
    Stop(withChildren);
    for (ParticleSystem* system : Family(withChildren))
        for (Particle& particle : system->particles_)
            particle.lifetime = std::min(particle.lifetime, particle.age + std::max(seconds, 0.0f));
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->particles_.clear();
        // A hold skips emission as well, so without this a held system would stay empty after
        // being cleared.
        system->LetGo();
        system->ParticlesChanged();
    }
    Changed();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* child : gameObject->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this && (child->playing_ || !child->particles_.empty())) return true;
    return false;
}

void ParticleSystem::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Null brings back the built-in particle material, so material_ is not left empty.
    material_ = material ? std::move(material) : BuiltinMaterials::Particle();
    Changed();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
    if (count <= 0) return;
    // A hold would freeze the extra particles in place, so the steady count starts over.
    LetGo();
    ParticlesChanged();
}

void ParticleSystem::Update() {
    const float seconds = gameObject->GetWorld().time.deltaTime;
    if (main.stepInterval <= 0.0f) {
        Simulate(seconds);
        return;
    }
    // The whole gathered time is simulated, not just one interval, so none is lost. With
    // stepInterval 0.1 and frames of 0.04 s, the third frame simulates 0.12 s in one step.
    unsimulated_ += seconds;
    if (unsimulated_ < main.stepInterval) return;
    Simulate(std::exchange(unsimulated_, 0.0f));
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    if (UpdateHold(seconds)) return;
    const bool hadParticles = !particles_.empty();
    // Ageing comes before emission, so new particles end the step at age 0 in the place where they
    // were born.
    Age(seconds);
    if (playing_) {
        const float before = cycleTime_;
        cycleTime_ += seconds;
        if (emitting_ && emission.enabled) {
            EmitOverTime(seconds);
            EmitBursts(before, cycleTime_);
        }
        if (cycleTime_ >= main.duration) {
            // Carries the overshoot into the next cycle: with duration 5, a clock of 5.1 becomes
            // 0.1. The lower bound keeps fmod from a zero divisor, which would turn the clock into
            // NaN.
            if (main.loop)
                cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
            else
                emitting_ = false;
        }
        // A one-shot system stops playing once its cycle is over and its particles are gone.
        if (!main.loop && !emitting_ && particles_.empty()) playing_ = false;
    }
    // The earlier state counts too: when the last particle dies in this step the list is empty,
    // yet the picture has changed.
    if (hadParticles || !particles_.empty()) ParticlesChanged();
}

float ParticleSystem::EffectiveRate() const {
    return emission.enabled ? std::max(emission.rateOverTime * emission.rateOverTimeMultiplier, 0.0f) : 0.0f;
}

// The first step with a new rate or placement only records them; later steps add up. With a
// longest lifetime of 5 and steps of 1 s, the first call records, the sixth fills the clock but is
// still simulated, and the seventh is the first to be skipped.
bool ParticleSystem::UpdateHold(float seconds) {
    const bool streaming =
        main.holdWhenSteady && playing_ && emitting_ && main.loop && emission.bursts.empty();
    const glm::mat4& placement = transform->LocalToWorldMatrix();
    if (!streaming || EffectiveRate() != steadyRate_ || placement != steadyPlacement_) {
        LetGo();
        if (!streaming) return false;
        steadyRate_ = EffectiveRate();
        steadyPlacement_ = placement;
        return false;
    }
    if (holding_) return true;
    // Every particle alive now was born at this rate and from this place.
    steadySeconds_ += seconds;
    holding_ = steadySeconds_ >= main.startLifetimeMax * main.startLifetimeMultiplier;
    return false;
}

void ParticleSystem::LetGo() {
    holding_ = false;
    steadySeconds_ = 0;
    // EffectiveRate does not go below 0, so -1 matches no real rate and makes the next streaming
    // step record rate and placement afresh.
    steadyRate_ = -1;
}

void ParticleSystem::ParticlesChanged() {
    billboardsStale_ = true;
    Changed();
}

void ParticleSystem::Age(float seconds) {
    const glm::vec3 gravity(0.0f, -Gravity * main.gravityModifier, 0.0f);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        // Velocity changes before position, so each move already includes this step's gravity.
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::EmitOverTime(float seconds) {
    // Rate 10 over 0.25 s owes 2.5 particles: two are born now and the half is kept, so the next
    // equal step gives three. The debt is paid even when Spawn refuses at maxParticles, so no
    // backlog builds up while the system is full.
    emitDebt_ += std::max(emission.rateOverTime * emission.rateOverTimeMultiplier, 0.0f) * seconds;
    while (emitDebt_ >= 1.0f) {
        Spawn();
        emitDebt_ -= 1.0f;
    }
}

// The range is half-open so that neighbouring steps do not both fire a burst: one at 1.0 is left
// out of the step ending at 1.0 and fires in the step that starts there.
void ParticleSystem::EmitBursts(float before, float after) {
    for (const ParticleBurst& burst : emission.bursts)
        if (burst.time >= before && burst.time < after)
            for (int i = 0; i < burst.count; ++i)
                Spawn();
}

// Does nothing once maxParticles are alive. For a given seed the result depends on the order of
// the random draws, so adding or moving one changes every later particle.
void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle particle;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape.shape) {
    case ParticleShape::Sphere: {
        // The small offset keeps a draw of all zeros from being normalised into NaN.
        const glm::vec3 onSphere = glm::normalize(
            glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)) +
            glm::vec3(1e-4f));
        // Volume grows with the cube of the radius, so the cube root keeps particles from crowding
        // the centre: a draw of 0.125 lands at half the radius.
        position = onSphere * shape.radius * std::cbrt(random_.Value());
        direction = onSphere;
        break;
    }
    case ParticleShape::Cone: {
        const float around = random_.Range(0.0f, glm::two_pi<float>());
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands
        // halfway out.
        const float out = std::sqrt(random_.Value());
        position = glm::vec3(std::cos(around), std::sin(around), 0.0f) * shape.radius * out;
        // The same `out` sets the tilt, so the centre flies straight and the rim leans by the full
        // angle; at 25 degrees, a particle halfway out leans 12.5.
        const float spread = glm::radians(shape.angle) * out;
        direction = glm::vec3(std::cos(around) * std::sin(spread), std::sin(around) * std::sin(spread),
                              std::cos(spread));
        break;
    }
    case ParticleShape::Box:
        position =
            glm::vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) *
            shape.boxSize;
        break;
    }
    const float speed = random_.Range(main.startSpeedMin, main.startSpeedMax);
    // World-space particles take the transform once, at birth, and do not follow it afterwards;
    // local ones are placed by the model matrix when drawn.
    if (main.simulateInWorldSpace) {
        particle.position = transform->TransformPoint(position);
        particle.velocity = transform->TransformDirection(direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    // The floor keeps BuildBillboards from dividing the age by zero.
    particle.lifetime = std::max(
        random_.Range(main.startLifetimeMin, main.startLifetimeMax) * main.startLifetimeMultiplier, 1e-3f);
    particle.size = random_.Range(main.startSizeMin, main.startSizeMax);
    particle.color = main.startColor;
    particles_.push_back(particle);
}

void ParticleSystem::BuildBillboards(const ViewContext& view) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    vertices.reserve(particles_.size() * 4);
    colors.reserve(particles_.size() * 4);
    uvs.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    // In local space the camera's axes must be taken into the system's frame.
    const glm::mat3 toLocal =
        main.simulateInWorldSpace ? glm::mat3(1.0f) : glm::mat3(transform->WorldToLocalMatrix());
    const glm::vec3 right = toLocal * view.right;
    const glm::vec3 up = toLocal * view.up;
    for (const Particle& particle : particles_) {
        const float t = particle.age / particle.lifetime;
        const float half = 0.5f * particle.size * overLifetime.size.Evaluate(t);
        glm::vec4 color = particle.color;
        color.w *= std::clamp(overLifetime.alpha.Evaluate(t), 0.0f, 1.0f);
        // Indices count from the particle's own first vertex; its corners go bottom left, top
        // left, top right, bottom right.
        const auto base = static_cast<uint32_t>(vertices.size());
        const glm::vec3 r = right * half;
        const glm::vec3 u = up * half;
        vertices.insert(vertices.end(), {particle.position - r - u, particle.position - r + u,
                                         particle.position + r + u, particle.position + r - u});
        colors.insert(colors.end(), 4, color);
        uvs.insert(uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetColors(std::move(colors));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetIndices(std::move(indices));
    billboardsStale_ = false;
    // Keeps the view's own axes, not the localised ones, because CollectDrawItems compares them
    // with the next view.
    billboardRight_ = view.right;
    billboardUp_ = view.up;
}

void ParticleSystem::CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) {
    if (particles_.empty()) return;
    if (billboardsStale_ || view.right != billboardRight_ || view.up != billboardUp_) BuildBillboards(view);
    DrawItem item = MakeItem();
    item.mesh = mesh_.get();
    item.material = material_.get();
    // World-space vertices are already placed, so a model matrix would move them a second time.
    item.model = main.simulateInWorldSpace ? glm::mat4(1.0f) : transform->LocalToWorldMatrix();
    item.worldBounds = mesh_->GetBounds().Transformed(item.model);
    out.push_back(item);
}

} // namespace rivulet::engine
