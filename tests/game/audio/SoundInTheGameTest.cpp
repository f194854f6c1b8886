// The sound manager as the game holds it: built in the start-up scene, it outlives the scene
// switches, hears them, and gives each scene its music; leaving a level fades its water out.
#include "game/audio/SoundKit.h"
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/PersistentKeys.h"
#include "game/flow/LevelLoader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace rivulet;
using namespace rivulet::game;

namespace {

class SoundInTheGameTest : public ::testing::Test {
protected:
    SoundInTheGameTest() {
        // A player who has been here before: the game opens on the menu.
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        run.Boot();
        manager = SoundManager::Instance();
        if (manager) manager->musicLoadDelay = 0.5f;
    }

    // The decode runs on a loading thread, which fast headless frames may outrun.
    bool RunUntilMusicLoaded() {
        return run.RunUntil([this] {
            if (!manager->MusicLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return manager->MusicLoaded();
        });
    }

    rivulet::testing::TestWorld folder; // the data folder of this install
    rivulet::testing::GameRun run;
    rivulet::testing::SoundKit sound{*run.world};
    SoundManager* manager = nullptr;
};

TEST_F(SoundInTheGameTest, EachSceneHasItsMusicAndLeavingALevelFadesItsWaterOut) {
    ASSERT_TRUE(manager) << "the start-up scene holds the sound manager";
    ASSERT_TRUE(run.RunUntilSettled(std::string(Tags::SCENE_MENU)));
    ASSERT_TRUE(RunUntilMusicLoaded());
    run.StepSeconds(2.5f);
    ASSERT_TRUE(manager->MusicSource->IsPlaying());
    EXPECT_EQ(manager->MusicSource->Clip()->Name(), "Music/main");

    LevelLoader::Instance()->StartLevel(nullptr, 0, 0);
    ASSERT_TRUE(run.RunUntilSwitchedTo(std::string(Tags::SCENE_GAME)));
    EXPECT_EQ(SoundManager::Instance(), manager) << "one manager for the whole run";
    run.StepSeconds(4.0f);
    EXPECT_EQ(manager->MusicSource->Clip()->Name(), "Music/game");
    EXPECT_NEAR(manager->MusicSource->Volume(), 0.3f, 1e-4f);

    manager->PlaySound(AudioClipEnum::WaterStreamIn);
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    run.StepSeconds(2.0f);
    LevelLoader::Instance()->BackToMenu();
    ASSERT_TRUE(run.RunUntilSwitchedTo(std::string(Tags::SCENE_MENU)));
    run.StepSeconds(3.0f);
    EXPECT_FALSE(manager->WaterStreamSource->IsPlaying());
    EXPECT_FALSE(manager->WaterFallSource->IsPlaying());
    EXPECT_EQ(manager->MusicSource->Clip()->Name(), "Music/main");
    EXPECT_TRUE(manager->MusicSource->IsPlaying());
}

// The game's own sound set on the mixer: the menu holds no decoded effect, a level has
// its taps and water loops decoded as it loads, and the menu lets them go once silent.
class SoundMemoryInTheGameTest : public ::testing::Test {
protected:
    SoundMemoryInTheGameTest() {
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        run.world->AddSystem(&device);
        run.Boot();
    }
    ~SoundMemoryInTheGameTest() override { run.world->RemoveSystem(&device); }

    static std::unique_ptr<engine::AudioBackend> OpenMixer() {
        auto mixer = engine::MixerAudioBackend::Open({"dummy"});
        EXPECT_TRUE(mixer) << (mixer ? "" : mixer.error().message);
        if (!mixer) return std::make_unique<engine::RecordingAudioBackend>();
        return std::move(mixer).value();
    }
    size_t Decoded() const { return device.Backend().DecodedBytes(); }

    rivulet::testing::TestWorld folder;
    rivulet::testing::GameRun run;
    engine::AudioDevice device{OpenMixer()};
};

TEST_F(SoundMemoryInTheGameTest, ALevelDecodesItsEffectsAsItLoadsAndTheMenuLetsThemGo) {
    ASSERT_TRUE(run.RunUntilSettled(std::string(Tags::SCENE_MENU)));
    SoundManager* manager = SoundManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(Decoded(), 0u) << "the menu plays no effect, so none is decoded";

    LevelLoader::Instance()->StartLevel(nullptr, 0, 0);
    ASSERT_TRUE(run.RunUntilSwitchedTo(std::string(Tags::SCENE_GAME)));
    EXPECT_GE(Decoded(), (8 + 6) * 44100 * 2u)
        << "eight seconds of water and six of waterfall, 16-bit mono, are ready before they play";
    manager->PlaySound(AudioClipEnum::WaterStreamIn);
    manager->PlaySound(AudioClipEnum::ArcwayTap);

    LevelLoader::Instance()->BackToMenu();
    ASSERT_TRUE(run.RunUntilSettled(std::string(Tags::SCENE_MENU)));
    run.StepSeconds(2.0f); // the water fades out
    // One-shots end on the sound card's clock, not the game's: end them here.
    for (engine::AudioSource* source : {manager->EfxSource.get(), manager->OtherSource.get()})
        source->Stop();
    run.Step();
    EXPECT_EQ(Decoded(), 0u);
}

} // namespace
