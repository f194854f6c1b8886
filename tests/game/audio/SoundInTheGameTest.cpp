// The sound manager as the game holds it: built in the start-up scene, it outlives the scene
// switches, hears them, and gives each scene its music; leaving a level fades its water out.
#include "game/audio/SoundKit.h"
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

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

} // namespace
