// A screen that nothing visible moves on draws no frame: the menu between its level
// button's pulses, a level whose water has settled with a spill still spraying, a level in
// its surroundings. What does move costs its own rectangle of the picture: the pulsing
// button, a walking sheep, not the window. The meadows' sheep walk and turn as they please
// while the player plays, so the tests that count frames soon after a start hold them still
// first; left alone for a while, the sheep and the snow settle by themselves.
// Everything runs as `rivulet --headless` would, so a component that writes a placement,
// a colour or a mesh every frame shows up here as drawn frames.
#include "support/TestWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "game/board/ModuleConnector.h"
#include "game/flow/MenuLevelButton.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenery/SceneryRest.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenery/SheepBehaviour.h"
#include "game/scenery/SnowController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/water_view/Waterfall.h"
#include "game/widgets/UserActivity.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace rivulet;

class StillScene : public ::testing::Test {
protected:
    StillScene() : runner(install.world) {
        game::StartupScene::Register(install.world.scenes);
        game::MenuScene::Register(install.world.scenes);
        game::RegisterGameScenes(install.world);
    }
    ~StillScene() override {
        game::LevelStandIn::ClearChoice();
        // The seasonal materials are shared by every later test: back to an ordinary day.
        if (game::SeasonsManager* seasons = game::SeasonsManager::InstanceIfAny()) {
            seasons->season = game::Seasons::Normal;
            seasons->ApplySeason();
        }
    }

    void Settle(float seconds) { runner.Step(static_cast<int>(seconds / runner.FrameSeconds())); }
    uint64_t FramesDrawnOver(int frames) {
        const uint64_t before = runner.Renderer().FramesDrawn();
        runner.Step(frames);
        return runner.Renderer().FramesDrawn() - before;
    }

    // A player who has reached the second chapter: the first chapter's guided hand is off.
    static void PastTheGuidedChapter() {
        game::ChaptersList chapters(
            2, {std::vector<game::LevelStateEnum>(15, game::LevelStateEnum::ThreeStars), ""});
        game::Saves saves;
        saves.ChaptersData = chapters;
        ASSERT_TRUE(game::SaveGameSystem::SaveGame(saves, game::Tags::SAVE_NAME));
    }

    // Stops every sheep where it stands, and lets the frame that shows them so go by.
    void HoldTheSheepStill() {
        for (game::SheepBehaviour* sheep : install.world.FindObjectsOfType<game::SheepBehaviour>()) {
            sheep->StopAllRoutines();
            sheep->SetEnabled(false);
            if (auto* animator = sheep->GetComponent<engine::Animator>()) animator->SetEnabled(false);
        }
        runner.Step(2);
    }

    // The union of the last drawn frame's rectangles, and their total area.
    static engine::PixelRect Bounding(const engine::FrameDamage& damage, long long& area) {
        engine::PixelRect all = damage.scene.front();
        area = 0;
        for (const engine::PixelRect& rect : damage.scene) {
            all = all.United(rect);
            area += rect.Area();
        }
        return all;
    }

    int SpillingWaterfalls() const {
        int spilling = 0;
        for (const game::Waterfall* waterfall : install.world.FindObjectsOfType<game::Waterfall>())
            if (const engine::Transform* exit = waterfall->transform->Parent();
                exit && exit->gameObject->GetComponent<game::ModuleConnector>())
                ++spilling;
        return spilling;
    }

    rivulet::testing::TestWorld install;
    engine::HeadlessRunner runner;
};

TEST_F(StillScene, TheMenuDrawsNothingBetweenItsLevelButtonsPulses) {
    // Not a first start: the start-up scene opens the menu rather than the first level.
    engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    install.world.scenes.LoadNow(game::StartupScene::kName);
    Settle(12.0f);
    ASSERT_GT(runner.Renderer().FramesDrawn(), 0u) << "the menu was drawn while it opened";
    // The open level's button pulses every few seconds while someone is there (a press wakes
    // the menu the settling left alone); the rest between two pulses is longer than the
    // frames counted.
    HoldTheSheepStill();
    game::UserActivity::Report();
    ASSERT_TRUE(runner.RunUntil([&] { return runner.Renderer().DrewLastFrame(); }, 400));
    ASSERT_TRUE(runner.RunUntil([&] { return !runner.Renderer().DrewLastFrame(); }, 100));
    EXPECT_EQ(FramesDrawnOver(100), 0u);
}

TEST_F(StillScene, APulsingLevelButtonDrawsItsOwnRectangleAndNotTheWindow) {
    engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    install.world.scenes.LoadNow(game::StartupScene::kName);
    Settle(12.0f);
    HoldTheSheepStill();
    game::UserActivity::Report();
    const game::MenuLevelButton* open = nullptr;
    for (const game::MenuLevelButton* button : install.world.FindObjectsOfType<game::MenuLevelButton>())
        if (button->buttonState == game::LevelStateEnum::Open) open = button;
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return runner.Renderer().DrewLastFrame(); }, 400)) << "it pulses";

    const engine::FrameDamage& damage = runner.Renderer().LastFrame().damage;
    ASSERT_FALSE(damage.full);
    ASSERT_FALSE(damage.scene.empty());
    const glm::vec3 centre = engine::Camera::Main()->WorldToScreenPoint(open->transform->Position());
    const glm::ivec2 pixel{static_cast<int>(centre.x), static_cast<int>(centre.y)};
    long long area = 0;
    bool covered = false;
    for (const engine::PixelRect& rect : damage.scene) {
        area += rect.Area();
        covered = covered || rect.Contains({pixel, pixel + 1});
    }
    EXPECT_TRUE(covered) << "the button's centre";
    EXPECT_LT(area, engine::PixelRect::Of(engine::Screen::Size()).Area() / 20) << "a few thousand pixels";
}

TEST_F(StillScene, ALevelWithASpillDrawsNothingOnceTheWaterHasSettled) {
    // A budget of turns: spilt water costs nothing, so no indicator moves while it spills.
    ASSERT_TRUE(game::OpenLevel(0, 1));
    install.world.scenes.LoadNow(game::LevelScene::kName);
    Settle(12.0f);
    ASSERT_GT(SpillingWaterfalls(), 0) << "level 0_1 spills where its scrambled pieces do not meet";
    HoldTheSheepStill();
    EXPECT_EQ(FramesDrawnOver(100), 0u);
}

// A chapter without sheep: its surroundings, merged and still, cost nothing at rest.
TEST_F(StillScene, ALevelInItsSurroundingsDrawsNothingAtRest) {
    ASSERT_TRUE(game::OpenLevel(2, 4));
    install.world.scenes.LoadNow(game::LevelScene::kName);
    Settle(12.0f);
    ASSERT_TRUE(game::GameManager::Instance()->Environment) << "the level stands in its surroundings";
    EXPECT_EQ(FramesDrawnOver(300), 0u);
}

// A walking sheep redraws the little of the picture it covers, a few times a second, and
// nothing else does.
TEST_F(StillScene, AWalkingSheepDrawsItsOwnRectangleAndNotTheWindow) {
    engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    install.world.scenes.LoadNow(game::StartupScene::kName);
    Settle(12.0f);
    const std::vector<game::SheepBehaviour*> flock = install.world.FindObjectsOfType<game::SheepBehaviour>();
    ASSERT_GE(flock.size(), 2u) << "the meadow island keeps sheep";
    game::SheepBehaviour* walker = flock.front();
    for (game::SheepBehaviour* sheep : flock) {
        sheep->StopAllRoutines();
        sheep->SetEnabled(false);
        if (sheep != walker) sheep->GetComponent<engine::Animator>()->SetEnabled(false);
    }
    // Between the open level button's pulses, so that the sheep is all that moves.
    game::UserActivity::Report();
    ASSERT_TRUE(runner.RunUntil([&] { return runner.Renderer().DrewLastFrame(); }, 400));
    ASSERT_TRUE(runner.RunUntil([&] { return !runner.Renderer().DrewLastFrame(); }, 100));
    walker->GetComponent<engine::Animator>()->SetTrigger(game::SheepBehaviour::kMove);
    // A sheep steps a few times a second, not every frame.
    runner.Step(2);
    EXPECT_LE(FramesDrawnOver(60), static_cast<uint64_t>(1.0f / walker->stepInterval) + 1);
    ASSERT_TRUE(runner.RunUntil([&] { return runner.Renderer().DrewLastFrame(); }, 20));
    const engine::FrameDamage& damage = runner.Renderer().LastFrame().damage;
    ASSERT_FALSE(damage.full);
    ASSERT_FALSE(damage.scene.empty());
    long long area = 0;
    const engine::PixelRect all = Bounding(damage, area);
    const glm::vec3 centre = engine::Camera::Main()->WorldToScreenPoint(walker->transform->Position());
    const glm::ivec2 pixel{static_cast<int>(centre.x), static_cast<int>(centre.y)};
    EXPECT_TRUE(all.Contains({pixel, pixel + 1})) << "the sheep's feet";
    EXPECT_LT(area, engine::PixelRect::Of(engine::Screen::Size()).Area() / 40) << "a sheep's worth of pixels";
}

// Left alone, the scenery settles: on Christmas Eve in the menu's meadow and in a meadow
// level, the sheep stop and graze and the snow eases off, and the picture is drawn no more;
// a press stirs them (the sheep set off, the snow falls), and once left alone again they
// settle again.
class SceneryLeftAlone : public StillScene, public ::testing::WithParamInterface<int> {};

TEST_P(SceneryLeftAlone, TheSheepAndTheSnowSettleAndAPressStirsThem) {
    const bool menu = GetParam() < 0;
    engine::LocalDate::SetToday(engine::CalendarDate{2026, 12, 24});
    engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    if (!menu) {
        // So that nothing but the scenery moves there: no guided hand, no spill's spray
        // settling.
        PastTheGuidedChapter();
        game::StartupScene::OpenAtStart(game::LevelScene::kName, 0, GetParam());
    }
    install.world.scenes.LoadNow(game::StartupScene::kName);
    const auto flock = [&] { return install.world.FindObjectsOfType<game::SheepBehaviour>(); };
    const auto snow = [&]() -> const engine::ParticleSystem* {
        const auto controllers = install.world.FindObjectsOfType<game::SnowController>();
        return controllers.empty() ? nullptr : controllers.front()->snow.get();
    };
    const auto settled = [&] {
        for (const game::SheepBehaviour* sheep : flock())
            if (!sheep->IsResting()) return false;
        return !snow()->IsEmitting() && snow()->ParticleCount() == 0;
    };
    // Nothing is drawn, in the menu not even the open level's button: it pulses no more.
    const auto framesAtRest = [&] { return FramesDrawnOver(300); };
    const float settling = game::SceneryRest::kStillAfter + game::SnowController::kEaseOffSeconds + 1.0f;

    Settle(3.0f);
    ASSERT_EQ(game::SeasonsManager::Current(), game::Seasons::Christmas);
    ASSERT_GE(flock().size(), 2u) << "the meadow keeps sheep";
    ASSERT_NE(snow(), nullptr);
    EXPECT_TRUE(snow()->IsEmitting()) << "it snows while the player is there";
    EXPECT_FALSE(settled());
    // In the level, long enough for its spill's spray to come to its still look too.
    Settle(menu ? settling : 17.0f);
    EXPECT_TRUE(settled());
    EXPECT_EQ(framesAtRest(), 0u);

    game::UserActivity::Report();
    // Within a second every sheep sets off (one at the fence may be turned back at once).
    std::set<const game::SheepBehaviour*> walked;
    for (int frame = 0; frame < static_cast<int>(1.2f / runner.FrameSeconds()); ++frame) {
        runner.Step();
        for (const game::SheepBehaviour* sheep : flock())
            if (sheep->animator->CurrentState() == "Walk") walked.insert(sheep);
    }
    EXPECT_TRUE(snow()->IsEmitting());
    for (const game::SheepBehaviour* sheep : flock())
        EXPECT_TRUE(!sheep->IsResting() && walked.count(sheep)) << "the flock sets off";
    Settle(settling);
    EXPECT_TRUE(settled()) << "left alone again";
    EXPECT_EQ(framesAtRest(), 0u) << "left alone again";
}

INSTANTIATE_TEST_SUITE_P(Christmas, SceneryLeftAlone, ::testing::Values(-1, 1), [](const auto& info) {
    return info.param < 0 ? std::string("Menu") : "Level0_" + std::to_string(info.param);
});

} // namespace
