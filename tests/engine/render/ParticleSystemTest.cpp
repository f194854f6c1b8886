/*
 * Runs particle systems in a small stepped world and checks their counts, lifetimes, holding and
 * drawn quads. The fixture's systems emit 60 particles a second that live one second, so a steady
 * stream holds rate times lifetime, about 60. Tests change a setting, advance world time with Run
 * and compare the count with that product. Counts carry a small tolerance where emission and
 * expiry may fall on either side of a frame.
 */
#include "RenderTestWorld.h"

#include "engine/render/ParticleSystem.h"

#include <functional>

namespace rivulet::engine::testing {
namespace {

class ParticleSystemTest : public RenderTestWorld {
protected:
    // Equal minimum and maximum take the randomness out of the lifetime, which lets tests predict
    // when a particle ends. Passing a parent makes the system a child that the parent's calls can
    // reach.
    ParticleSystem* AddSystem(const char* name, Transform* parent = nullptr) {
        auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        system->main.startLifetimeMin = system->main.startLifetimeMax = 1.0f;
        system->emission.rateOverTime = 60.0f;
        return system;
    }
    // Steps `seconds` of world time at 60 frames per second.
    void Run(float seconds) { runner.Step(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem* system = AddSystem("spray");
    Run(0.5f);
    EXPECT_NEAR(system->ParticleCount(), 30, 2);
    Run(1.0f);
    EXPECT_NEAR(system->ParticleCount(), 60, 2) << "a steady state: one second of particles";

    system->emission.rateOverTimeMultiplier = 0.2f;
    // Runs longer than the one-second lifetime so that particles from the old rate are gone: 60 x
    // 0.2 x 1 second leaves 12.
    Run(1.5f);
    EXPECT_NEAR(system->ParticleCount(), 12, 2);
}

// A system that steps moves its particles only once its interval has gathered, by all the
// time gathered: the same stream, drawn again a few times a second.
TEST_F(ParticleSystemTest, ASteppingSystemMovesOnlyAtItsSteps) {
    ParticleSystem* system = AddSystem("snow");
    system->main.stepInterval = 0.1f;
    Run(0.5f);
    EXPECT_NEAR(system->ParticleCount(), 30, 3);
    int changes = 0;
    uint64_t seen = runner.GetWorld().VisualVersion();
    for (int frame = 0; frame < 60; ++frame) {
        runner.Step();
        // The visual version moves when something visible changes, so counting the frames where it
        // moved counts the steps. One second over 0.1 gives ten, and one either way allows for
        // where the window starts.
        if (runner.GetWorld().VisualVersion() != seen) ++changes;
        seen = runner.GetWorld().VisualVersion();
    }
    EXPECT_LE(changes, 11) << "about ten steps in a second";
    EXPECT_GE(changes, 9);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutWhileStopAndClearEndsThem) {
    ParticleSystem* system = AddSystem("clouds");
    Run(1.0f);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    const int stopped = system->ParticleCount();
    Run(0.5f);
    EXPECT_LT(system->ParticleCount(), stopped);
    EXPECT_GT(system->ParticleCount(), 0);
    // Together with the 0.5 seconds above this makes 1.1, past the lifetime of even the last
    // particle emitted.
    Run(0.6f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    Run(0.5f);
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
}

// A fade-out ends emission and every particle within its time: the long-lived ones go by
// then, those with less left keep their own ends, and none lives longer than it would have.
TEST_F(ParticleSystemTest, FadeOutEndsEveryParticleWithinItsTime) {
    ParticleSystem* system = AddSystem("snow");
    system->main.startLifetimeMin = system->main.startLifetimeMax = 8.0f;
    // Longer than the eight-second lifetime, so the stream is full at about 480 and its particles
    // have anything from almost nothing to eight seconds left. Both sides of the minimum below get
    // tested.
    Run(8.5f);
    ASSERT_GT(system->ParticleCount(), 400);
    std::vector<float> endsBefore;
    for (const Particle& particle : system->Particles())
        endsBefore.push_back(particle.lifetime - particle.age);
    system->FadeOut(1.5f);
    EXPECT_FALSE(system->IsEmitting());
    const std::vector<Particle>& fading = system->Particles();
    ASSERT_EQ(fading.size(), endsBefore.size());
    for (size_t i = 0; i < fading.size(); ++i)
        EXPECT_FLOAT_EQ(fading[i].lifetime - fading[i].age, std::min(endsBefore[i], 1.5f));
    Run(1.0f);
    EXPECT_GT(system->ParticleCount(), 0) << "a fade, not a cut";
    // Brings the total to 1.55 seconds, just past the fade.
    Run(0.55f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, LifetimeMultiplierAndCapShapeTheCloud) {
    ParticleSystem* system = AddSystem("long");
    // The multiplier stretches the one-second lifetime to three, so nothing has died after 2.5
    // seconds and the cap alone limits the count.
    system->main.startLifetimeMultiplier = 3.0f;
    system->main.maxParticles = 100;
    Run(2.5f);
    EXPECT_NEAR(system->ParticleCount(), 100, 0) << "150 would be alive without the cap";
    for (const Particle& particle : system->Particles())
        EXPECT_FLOAT_EQ(particle.lifetime, 3.0f);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildren) {
    ParticleSystem* parent = AddSystem("confetti");
    ParticleSystem* child = AddSystem("sparks", parent->transform);
    parent->Stop();
    parent->Clear();
    EXPECT_FALSE(child->IsPlaying());

    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(0.5f);
    EXPECT_GT(child->ParticleCount(), 0);
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(child->IsPlaying()) << "clearing does not stop";

    // Passing false stops the parent alone. It was cleared just before and no frame has run since,
    // so it has no particles, while the child goes on emitting and keeps some alive after its own
    // stop.
    parent->Stop(false);
    EXPECT_TRUE(child->IsPlaying());
    Run(0.2f);
    child->Stop();
    Run(0.1f);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true)) << "the child still has particles";
}

TEST_F(ParticleSystemTest, ASteadyStreamHoldsStillUntilWhatItLooksLikeChanges) {
    AddCamera();
    ParticleSystem* spray = AddSystem("spray");
    spray->main.holdWhenSteady = true;
    Run(0.9f);
    EXPECT_FALSE(spray->IsHolding()) << "particles from before the stream filled out still live";
    Run(0.2f);
    ASSERT_TRUE(spray->IsHolding());
    const std::vector<Particle> held = spray->Particles();
    const uint64_t drawn = runner.Renderer().FramesDrawn();
    // While held, the particles neither age nor move, so 120 frames pass without one being drawn.
    Run(2.0f);
    EXPECT_EQ(runner.Renderer().FramesDrawn(), drawn);
    ASSERT_EQ(spray->ParticleCount(), static_cast<int>(held.size()));
    EXPECT_EQ(spray->Particles().front().position, held.front().position);

    const std::function<void()> changes[] = {
        [&] {
            spray->transform->SetLocalPosition({0, 1, 0});
        },
        [&] { spray->emission.rateOverTimeMultiplier = 0.5f; },
        [&] { spray->Clear(); },
    };
    for (const auto& change : changes) {
        // Each change breaks the hold, so the stream needs more than a full lifetime to settle
        // before the next one is tried.
        Run(1.5f);
        ASSERT_TRUE(spray->IsHolding());
        change();
        Run(0.1f);
        EXPECT_FALSE(spray->IsHolding());
        EXPECT_GT(runner.Renderer().FramesDrawn(), drawn);
    }
    spray->Stop();
    Run(1.5f);
    EXPECT_EQ(spray->ParticleCount(), 0) << "a held stream that stops runs out as any other";
}

TEST_F(ParticleSystemTest, DrawsOneCameraFacingQuadPerParticle) {
    AddCamera({0, 0, -10});
    ParticleSystem* system = AddSystem("spray");
    system->main.startSizeMin = system->main.startSizeMax = 2.0f;
    system->main.startSpeedMin = system->main.startSpeedMax = 0.0f;
    // With no radius and no speed the particles share one spot, so the bounds of the whole mesh
    // are those of a single quad.
    system->shape.radius = 0.0f;
    system->Emit(3);
    runner.Step();

    const auto& items = runner.Renderer().LastFrame().views.at(0).transparent;
    ASSERT_EQ(items.size(), 1u);
    const Mesh& quads = *items[0].mesh;
    // Compared with the live count and not with 12, because the step may emit from the rate on top
    // of the three.
    EXPECT_EQ(quads.VertexCount(), 4 * system->ParticleCount());
    // The camera looks down +z, so a facing quad lies in a z plane, two units wide.
    EXPECT_NEAR(quads.GetBounds().Size().z, 0.0f, 1e-4f);
    EXPECT_NEAR(quads.GetBounds().Size().x, 2.0f, 1e-4f);
}

} // namespace
} // namespace rivulet::engine::testing
