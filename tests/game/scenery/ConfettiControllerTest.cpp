// Confetti: armed by each level scene, fired only for a chapter's last level, swept away
// on the way to the menu.
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraMan.h"
#include "game/scenery/ConfettiController.h"

#include <gtest/gtest.h>

using namespace rivulet;
using rivulet::testing::GameRun;

namespace {

class ConfettiControllerTest : public ::testing::Test {
protected:
    ConfettiControllerTest() {
        engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
        run.Boot();
        run.RunUntilSettled("Menu");
        loader = game::LevelLoader::Instance();
        confetti = run.world->FindObjectOfType<game::ConfettiController>();
    }

    // The ASSERT leaves only this helper when it fails; the calling test carries on with its next
    // line.
    void Play(int level) {
        loader->StartLevel(nullptr, 0, level);
        ASSERT_TRUE(run.RunUntilSwitchedTo("LevelScene"));
    }
    // Raises the win directly, so no level has to be solved to see how the confetti answers.
    void Win() { game::GameManager::Instance()->GameWinEvent.Raise(); }
    bool Flying() const { return confetti->particleSystem->IsPlaying(); }

    // Declared before run, so it is built first and destroyed last.
    rivulet::testing::TestWorld install;
    GameRun run;
    game::LevelLoader* loader = nullptr;
    game::ConfettiController* confetti = nullptr;
};

TEST_F(ConfettiControllerTest, OnlyTheLastLevelOfAChapterFiresTheConfetti) {
    ASSERT_NE(confetti, nullptr);
    Play(1);
    // Armed and still silent after the win below: arming alone does not fire the confetti, the
    // level's place in the chapter decides.
    EXPECT_TRUE(confetti->IsArmed());
    Win();
    EXPECT_FALSE(Flying());

    loader->BackToMenu();
    ASSERT_TRUE(run.RunUntilSwitchedTo("Menu"));
    // Levels count from 0, so the last one is the count less one.
    Play(loader->CurrentLevelsCount() - 1);
    Win();
    EXPECT_TRUE(Flying());
    run.StepSeconds(0.5f);
    EXPECT_GT(confetti->particleSystem->ParticleCount(), 0);
}

TEST_F(ConfettiControllerTest, TheMenuSweepsTheConfettiAwayAndDisarmsIt) {
    Play(loader->CurrentLevelsCount() - 1);
    Win();
    // Half a second lets pieces get into the air, so there is something to sweep away.
    run.StepSeconds(0.5f);
    loader->BackToMenu();
    ASSERT_TRUE(run.RunUntilSwitchedTo("Menu"));
    EXPECT_FALSE(confetti->IsArmed());
    // IsAlive asks for more than a stopped emitter: pieces still falling would count too.
    EXPECT_FALSE(confetti->particleSystem->IsAlive()) << "children included";
}

} // namespace
