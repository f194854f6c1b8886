// The clouds layer: when the sky counts as clear, the watcher's life, the dialog veil and
// the restart pass.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenery/CloudsLook.h"
#include "game/scenery/CloudsParticles.h"

#include <gtest/gtest.h>

using namespace rivulet;
using game::CloudsParticles;

namespace {

class CloudsParticlesTest : public ::testing::Test {
protected:
    CloudsParticlesTest() {
        object = engine::GameObject::Create("Clouds");
        system = object->AddComponent<engine::ParticleSystem>();
        // The system is configured before CloudsParticles is added, since that component takes its
        // stock emission rate from the system's own settings.
        game::CloudsLook::Configure(*system);
        clouds = object->AddComponent<CloudsParticles>();
        world.Step();
        // Storing the count at each signal answers two questions at once: the size of the list
        // says how often the signal came, the values say how many puffs were left.
        clouds->SkyBecomeClear.Subscribe([this] { aliveAtSignal.push_back(clouds->AliveParticles()); });
    }

    // Clouds in until the sheet holds well over the clear-sky count.
    void CloudsIn() {
        // Starting from more than 200 puffs puts the count on the far side of the clear-sky limit,
        // so the tests can watch it fall through.
        clouds->StartParticles();
        world.RunUntil([&] { return clouds->AliveParticles() > 200; });
    }

    rivulet::testing::TestWorld world;
    engine::GameObject* object = nullptr;
    engine::ParticleSystem* system = nullptr;
    CloudsParticles* clouds = nullptr;
    std::vector<int> aliveAtSignal;
};

TEST_F(CloudsParticlesTest, TheStockRateIsTheSystemsOwnAndTransitionsUseLongLivedPuffs) {
    EXPECT_FLOAT_EQ(clouds->stockEmissionRate, game::CloudsLook::kStockEmission);
    clouds->StartParticles();
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_FLOAT_EQ(system->emission.rateOverTimeMultiplier, clouds->stockEmissionRate);
    EXPECT_FLOAT_EQ(system->main.startLifetimeMultiplier, CloudsParticles::kTransitionLifetime);
}

TEST_F(CloudsParticlesTest, TheSkyClearsOnceWhenEightyOrFewerPuffsAreLeft) {
    CloudsIn();
    clouds->StopParticles();
    EXPECT_FALSE(system->emission.enabled);
    int aliveBefore = clouds->AliveParticles();
    for (int frame = 0; frame < 1000 && aliveAtSignal.empty(); ++frame) {
        // The count is read before each step, so when the loop ends aliveBefore belongs to the
        // frame just before the signal. Together with the count stored at the signal it brackets
        // the limit. The 1000 frames only keep a signal that does not come from hanging the test.
        aliveBefore = clouds->AliveParticles();
        world.Step();
    }
    ASSERT_EQ(aliveAtSignal.size(), 1u);
    EXPECT_LE(aliveAtSignal[0], CloudsParticles::kClearSkyParticles);
    EXPECT_GT(aliveBefore, CloudsParticles::kClearSkyParticles) << "signalled in the first frame it held";
    world.StepSeconds(5.0f);
    EXPECT_EQ(aliveAtSignal.size(), 1u);
}

TEST_F(CloudsParticlesTest, ANewStopReplacesTheWatcher) {
    CloudsIn();
    clouds->StopParticles();
    // After five frames the first watcher is still waiting. If the second stop left it running,
    // both would signal and the list would hold two entries.
    world.Step(5);
    clouds->StopParticles();
    world.StepSeconds(6.0f);
    EXPECT_EQ(aliveAtSignal.size(), 1u);
}

TEST_F(CloudsParticlesTest, StoppingTheCloudsWhileTheirObjectIsInactiveGivesNoSignal) {
    CloudsIn();
    object->SetActive(false);
    // The order matters: the stop comes while the object is inactive, and waking the object
    // afterwards must not bring the signal back.
    clouds->StopParticles();
    object->SetActive(true);
    world.StepSeconds(6.0f);
    EXPECT_TRUE(aliveAtSignal.empty());
}

TEST_F(CloudsParticlesTest, TheDialogVeilIsThinLongLivedAndLate) {
    // The veil is a routine, so it has to be started on the component to run. The checks at 0.4
    // and 0.6 seconds bracket its delay of 0.5.
    clouds->StartRoutine(clouds->StartParticlesForDialog(0.5f));
    world.StepSeconds(0.4f);
    EXPECT_FALSE(system->IsEmitting());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_FLOAT_EQ(system->emission.rateOverTimeMultiplier, clouds->stockEmissionRate * 0.2f);
    EXPECT_FLOAT_EQ(system->main.startLifetimeMultiplier, CloudsParticles::kDialogLifetime);
}

TEST_F(CloudsParticlesTest, ARestartBringsTheCloudsInForASecondAndTheSkyClearsAgain) {
    clouds->OnRestart();
    EXPECT_TRUE(system->IsEmitting());
    // The checks at 0.9 and 1.1 seconds bracket the one second that the clouds keep coming in.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(system->IsEmitting());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(system->IsEmitting());
    world.StepSeconds(6.0f);
    EXPECT_EQ(aliveAtSignal.size(), 1u);
}

} // namespace
