// The end-of-level choices in the running game: continue by the first-run rule, back to the
// menu at any time, and the restart behind the fader. The level scene holds the session,
// its rules and the overlay; the verdicts are raised by hand.

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/board/BoardManager.h"
#include "game/camera/CameraMan.h"
#include "game/flow/GameRun.h"
#include "game/progress/SaveGameSystem.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/scenery/CloudsParticles.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/LevelSceneRules.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;

constexpr const char* kMenu = "Menu";
constexpr const char* kLevel = "LevelScene";

ChapterStruct ChapterOfLevels(int levels) {
    ChapterStruct chapter;
    chapter.levelsCount = levels;
    return chapter;
}

class ChoicesRun : public rivulet::testing::GameRun {
public:
    // A fresh install: the first start opens level 0 of chapter 0 in the first run.
    explicit ChoicesRun(std::vector<int> levelsPerChapter = {5}) {
        world->scenes.Register(kLevel, [](engine::Scene&) {
            // The board holds the record the rules read their mode from.
            BoardTemplates::RegisterAll();
            auto* board = engine::GameObject::Create("Board")->AddComponent<BoardManager>();
            board->cellTemplate = BoardTemplates::InnerCell();
            board->borderCellTemplate = BoardTemplates::BorderCell();
            auto* session = engine::GameObject::Create("Session")->AddComponent<GameManager>();
            AddRulesToLevelScene(*session);
        });
        Boot();
        EXPECT_TRUE(RunUntilSettled(kLevel));
        ChaptersAsset chapters;
        for (int levels : levelsPerChapter)
            chapters.Chapters.push_back(ChapterOfLevels(levels));
        LevelLoader::Instance()->chaptersAsset = chapters;
    }

    SaveManager& Progress() const { return *SaveManager::Instance(); }
    LevelLoader& Loader() const { return *LevelLoader::Instance(); }
    GameManager& Session() const { return *GameManager::Instance(); }

    void Open(int chapter, int level) {
        Loader().StartLevel(nullptr, chapter, level);
        EXPECT_TRUE(RunUntilSwitchedTo(kLevel));
    }
    void Win() { Session().gameModeManager()->WinGameEvent.Raise(GameModesEnum::Simple); }
    void Lose() { Session().gameModeManager()->GameOverEvent.Raise(); }
    // Continue, and the scene it leads to once the switch is over ("replay" for a restart of
    // the level where it is).
    std::string Continue() {
        std::string reached = "no switch";
        const uint64_t menu = Loader().MenuLoadedEvent.Subscribe([&] { reached = kMenu; });
        const uint64_t level = Loader().LevelSceneLoadedEvent.Subscribe([&] { reached = kLevel; });
        engine::Ref<GameManager> session = &Session();
        const uint64_t restart = session->RestartEvent.Subscribe([&] { reached = "replay"; });
        session->OnClickContinue();
        RunUntil([&] { return reached != "no switch" && !SceneController::Instance()->isFading(); });
        if (session) session->RestartEvent.Unsubscribe(restart);
        Loader().MenuLoadedEvent.Unsubscribe(menu);
        Loader().LevelSceneLoadedEvent.Unsubscribe(level);
        return reached;
    }
};

LevelsData Chapter(std::vector<LevelStateEnum> states) {
    return {std::move(states), ""};
}
constexpr LevelStateEnum kOpen = LevelStateEnum::Open;
constexpr LevelStateEnum kThree = LevelStateEnum::ThreeStars;
constexpr LevelStateEnum kPassed = LevelStateEnum::Passed;

TEST(SessionChoices, TheRulesStartTheirCheckWhenTheCloudsClear) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    run.Open(0, 5); // the first turn budget
    GameModeManager& rules = *run.Session().gameModeManager();
    ASSERT_EQ(rules.GameMode, GameModesEnum::LimitedSteps);
    EXPECT_TRUE(run.RunUntil([&] { return rules.StepsModeFinishChecker.IsRunning(); }));
}

TEST(SessionChoices, TheFirstRunContinuesStraightToTheNextLevel) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    ASSERT_EQ(run.Progress().SessionsCount(), 1);
    run.Win();
    ASSERT_EQ(run.Progress().ChaptersData(), ChaptersList({Chapter({kPassed, kOpen})}));
    EXPECT_EQ(run.Continue(), kLevel);
    EXPECT_EQ(run.Loader().LevelNumber(), 1);
    EXPECT_EQ(run.Progress().CurrentChapterNum(), 0);
}

TEST(SessionChoices, ALaterRunContinuesToTheMenu) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    run.Progress().SetSessionsCount(2);
    run.Win();
    EXPECT_EQ(run.Continue(), kMenu);
    EXPECT_EQ(run.Loader().LevelNumber(), 0);
}

TEST(SessionChoices, AChaptersLastLevelWonMakesTheNextChapterCurrentInTheMenu) {
    rivulet::testing::TestWorld install;
    ChoicesRun run({5, 3});
    run.Progress().SetChaptersData(ChaptersList{Chapter({kThree, kThree, kThree, kThree, kOpen})});
    run.Open(0, 4);
    run.Win();
    ASSERT_EQ(run.Progress().ChaptersData()->size(), 2u) << "the win opened the second chapter";
    EXPECT_EQ(run.Continue(), kMenu);
    EXPECT_EQ(run.Progress().CurrentChapterNum(), 1);
}

TEST(SessionChoices, TheLastChaptersLastLevelKeepsItsChapter) {
    rivulet::testing::TestWorld install;
    ChoicesRun run({5});
    run.Progress().SetChaptersData(ChaptersList{Chapter({kThree, kThree, kThree, kThree, kOpen})});
    run.Open(0, 4);
    run.Win();
    EXPECT_EQ(run.Continue(), kMenu);
    EXPECT_EQ(run.Progress().CurrentChapterNum(), 0);
}

// After a loss, continuing never leads into a level or chapter the progress keeps locked:
// where it would go straight on in the first run, a level never passed is played again.
TEST(SessionChoices, AfterALossContinueGoesOnOnlyWhereTheWayIsOpen) {
    struct Case {
        const char* what;
        int sessions;
        std::vector<LevelStateEnum> progress; // of the first chapter
        int level;                            // lost, in a first chapter of five
        const char* reached;                  // the scene continuing leads to
        int levelAfter;
        int chapterAfter;
    };
    const Case cases[] = {
        {"first run, never passed: played again", 1, {kThree, kOpen}, 1, "replay", 1, 0},
        {"first run, passed before: on to the next", 1, {kThree, kThree, kOpen}, 1, kLevel, 2, 0},
        {"first run, a chapter's last, never passed",
         1,
         {kThree, kThree, kThree, kThree, kOpen},
         4,
         "replay",
         4,
         0},
        {"later run, never passed: the menu", 2, {kThree, kOpen}, 1, kMenu, 1, 0},
        {"later run, a chapter's last, never passed",
         2,
         {kThree, kThree, kThree, kThree, kOpen},
         4,
         kMenu,
         4,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rivulet::testing::TestWorld install;
        ChoicesRun run({5, 8});
        run.Progress().SetChaptersData(ChaptersList{Chapter(c.progress)});
        run.Progress().SetSessionsCount(c.sessions);
        run.Open(0, c.level);
        run.Lose();
        EXPECT_EQ(run.Continue(), c.reached);
        EXPECT_EQ(run.Loader().LevelNumber(), c.levelAfter);
        EXPECT_EQ(run.Progress().CurrentChapterNum(), c.chapterAfter);
        EXPECT_EQ(run.Progress().ChaptersData(), ChaptersList({Chapter(c.progress)}))
            << "a loss saves nothing";
    }
}

// The fault a loss used to open: continuing into the next level, whose wins then had no
// place in the progress. Now the lost level comes again and its win is kept.
TEST(SessionChoices, TheFirstLevelLostContinuedAndWonIsRecorded) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    run.Lose();
    ASSERT_EQ(run.Continue(), "replay");
    const engine::CanvasGroup& fader = *SceneController::Instance()->FaderCanvasGroup;
    ASSERT_TRUE(
        run.RunUntil([&] { return fader.alpha == 0.0f && !SceneController::Instance()->isFading(); }));
    EXPECT_EQ(run.ActiveScene(), kLevel);
    run.Win();
    EXPECT_EQ(run.Progress().ChaptersData(), ChaptersList({Chapter({kPassed, kOpen})}));
}

TEST(SessionChoices, BackLeavesForTheMenuEvenInPlayAndSavesNothing) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    run.Session().SetGameRunning(true);
    run.Session().OnClickBackButton();
    EXPECT_TRUE(run.RunUntilSwitchedTo(kMenu));
    EXPECT_FALSE(run.Progress().ChaptersData().has_value());
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));
}

TEST(SessionChoices, RestartHappensBehindTheFaderAndPlayReopensWithTheClouds) {
    rivulet::testing::TestWorld install;
    ChoicesRun run;
    run.Lose();
    GameModeManager& rules = *run.Session().gameModeManager();
    rules.undoCounter = 3; // forgotten when play opens again
    const engine::CanvasGroup& fader = *SceneController::Instance()->FaderCanvasGroup;
    float alphaAtRestart = -1.0f;
    run.Session().RestartEvent.Subscribe([&] { alphaAtRestart = fader.alpha; });
    // Play opens when the clouds that pass over the restart have cleared, not before.
    std::vector<std::string> order;
    run.Session().RestartEvent.Subscribe(
        [&] { order.push_back(rules.undoCounter == 0 ? "restart, play open" : "restart, play closed"); });
    SceneController::Instance()->cameraMan->clouds()->SkyBecomeClear.Subscribe(
        [&] { order.push_back(rules.undoCounter == 0 ? "sky clear, play open" : "sky clear, play closed"); });
    run.Session().OnClickRestart();
    run.RunUntil([&] { return alphaAtRestart >= 0.0f; });
    EXPECT_FLOAT_EQ(alphaAtRestart, 1.0f) << "the board is reset out of sight";
    EXPECT_TRUE(
        run.RunUntil([&] { return fader.alpha == 0.0f && !SceneController::Instance()->isFading(); }));
    EXPECT_TRUE(run.RunUntil([&] { return rules.undoCounter == 0; })) << "the clearing sky opens play";
    EXPECT_EQ(order, (std::vector<std::string>{"restart, play closed", "sky clear, play open"}));
    EXPECT_EQ(run.ActiveScene(), kLevel);
}

} // namespace
