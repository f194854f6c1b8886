// A level from the first tap to its end and back, through real water on real pieces: the
// win's steps in order, a loss that saves nothing, the restart routine, and undo.

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBridge.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/core/Style.h"
#include "game/flow/GameOverDialog.h"
#include "game/hud/UndoControl.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/rules/RulesBench.h"
#include "game/scenes/LevelSceneRules.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/water/ConnectionManager.h"
#include "game/water/WaterKit.h"

#include <SDL2/SDL_events.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The row of two straights (RowOfTwoLevel) with the session's progress, dialog and undo.
struct SessionScene : rivulet::testing::WaterScene {
    // Progress, rules, dialog and undo control are all in place before the level is loaded at the
    // end, so nothing in a test has to be wired up after the board exists.
    explicit SessionScene(LevelFeatures features) {
        progress = engine::GameObject::Create("Progress")->AddComponent<SaveManager>();
        // Fixed answers in place of a level loader: level 0 in a single chapter of five. A win
        // therefore has a next level in the same chapter to open, which the saved lists below rely
        // on.
        SaveManager::Links links;
        links.levelNumber = [] { return 0; };
        links.totalChaptersCount = [] { return 1; };
        links.levelsCount = [](int) { return 5; };
        progress->SetLinks(links);
        AddRulesToLevelScene(*session);
        // Read only after AddRulesToLevelScene, which gives the session its rules.
        rules = session->gameModeManager();
        dialog = MakeDialog();
        undo = MakeUndoControl();

        // A starts at quarter 1, lying along the row, and B at quarter 0, standing across it. One
        // tap on B completes the row and wins, while one tap on A breaks it.
        const rivulet::testing::RowOfTwo row = rivulet::testing::RowOfTwoLevel(features);
        a = row.a;
        b = row.b;
        Load(row.level);
    }

    // The sky clears: the network starts the water and the rules their check.
    void Play() {
        // The water starts first, then the rules begin to judge, and the frame after that lets
        // both take effect before the test goes on.
        StartWater();
        rules->OnSkyBecomeClear();
        test.Step();
    }
    // Makes a whole turn: the tap, the time for the piece and the water to come to rest, then
    // three frames in which the rules' check can notice the result and the session can act on it.
    void TapAndSettle(int entry) {
        Tap(entry);
        Settle();
        test.Step(3);
    }
    // The dialog as the level's overlay has it, without its looks: the texts, three star
    // places and its session.
    GameOverDialog* MakeDialog() {
        // The dialog and the session point at each other: the dialog through gameManager, the
        // session through gameOverDialog. Without the second link the session would have no dialog
        // to fill at the level's end.
        engine::GameObject* root = engine::GameObject::Create("GameOverDialog");
        auto* made = root->AddComponent<GameOverDialog>();
        made->gameManager = session;
        made->title = engine::GameObject::Create("Title", &root->transform)->AddComponent<engine::UiText>();
        made->chapterAndLevel =
            engine::GameObject::Create("Line", &root->transform)->AddComponent<engine::UiText>();
        engine::GameObject* stars = engine::GameObject::Create("Stars", &root->transform);
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("Star", &stars->transform);
        made->starsBackground = stars;
        session->gameOverDialog = made;
        return made;
    }
    // The control sits on an object apart from its button, so hiding the button doesn't deactivate
    // the control that has to show it again. The button starts hidden, as it should be before
    // play.
    UndoControl* MakeUndoControl() {
        engine::GameObject* buttonObject = engine::GameObject::Create("Undo");
        auto* control = engine::GameObject::Create("Undo control")->AddComponent<UndoControl>();
        buttonObject->AddComponent<engine::UiImage>();
        control->button = buttonObject->AddComponent<engine::UiButton>();
        buttonObject->SetActive(false);
        return control;
    }
    // The dialog has been filled in for the level's end.
    bool DialogFilled() const { return !dialog->chapterAndLevel->text.empty(); }
    // Sends the key through the same SDL bridge that real events take, then steps a frame for it
    // to be acted on. An input system must already be current, since it is dereferenced here; a
    // test that presses keys taps a piece first.
    void PressKey(SDL_Keycode key, Uint16 modifiers) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        engine::SdlInputBridge(*engine::InputSystem::Current()).Handle(event);
        test.Step();
    }
    // Quarter turns about the vertical axis. Rounding absorbs small errors left by the turning,
    // and the remainder folds a full circle back to 0: 269.8 degrees gives 3, 359.9 gives 4 and so
    // 0.
    int Quarter(int entry) const {
        return static_cast<int>(std::lround(PieceAt(entry)->transform->EulerAngles().y / 90.0f)) % 4;
    }

    SaveManager* progress = nullptr;
    GameModeManager* rules = nullptr;
    GameOverDialog* dialog = nullptr;
    UndoControl* undo = nullptr;
    // The entries of the two straights, in the form Tap, PieceAt and Quarter take them.
    int a = 0;
    int b = 0;
};

// Looks the wording up by its key, so the tests compare with the language in use and not with
// fixed text.
std::string Text(const std::string& key) {
    return LanguageManager::Instance().GetTextValue(key);
}

TEST(Session, AWinIsSavedWhileTheDialogIsOnItsWay) {
    SessionScene scene(rivulet::testing::Steps(10));
    std::vector<std::string> steps;
    // Records what has been saved at the moment the win is announced. The flag is printed as 0 or
    // 1.
    scene.session->GameWinEvent.Subscribe([&] {
        steps.push_back("win event, saved: " + std::to_string(scene.progress->ChaptersData().has_value()));
    });
    // After the session's own handler: everything the win does at once has been done.
    scene.rules->WinGameEvent.Subscribe([&](GameModesEnum) {
        steps.push_back(
            "after the win, saved: " + std::to_string(scene.progress->ChaptersData().has_value()) +
            ", dialog filled: " + std::to_string(scene.DialogFilled()));
    });
    scene.Play();
    ASSERT_TRUE(scene.session->gameRunning());
    // Turns B into line with A. This is one turn of ten, so 9 are left and the win has three
    // stars.
    scene.TapAndSettle(scene.b);

    // The order is the point: listeners hear of the win before anything is saved, the save is done
    // by the time the session's handler returns, and the dialog is filled in some frames later.
    EXPECT_THAT(steps, ElementsAre("win event, saved: 0", "after the win, saved: 1, dialog filled: 0"));
    EXPECT_FALSE(scene.session->gameRunning());
    EXPECT_TRUE(scene.session->WinGame());
    // The won level has its grade and the one after it is now open. Later levels have no entry
    // yet.
    const ChaptersList saved{{{LevelStateEnum::ThreeStars, LevelStateEnum::Open}, ""}};
    EXPECT_EQ(scene.progress->ChaptersData(), saved);
    EXPECT_TRUE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));

    ASSERT_TRUE(scene.DialogFilled());
    EXPECT_EQ(scene.dialog->chapterAndLevel->text, GameOverDialog::ChapterAndLevelText(0, 0));
    EXPECT_EQ(scene.dialog->starsCount(), 3);
}

TEST(Session, ASimpleWinIsSavedAsPassedWithoutStars) {
    SessionScene scene(rivulet::testing::Simple());
    scene.Play();
    scene.TapAndSettle(scene.b);
    ASSERT_TRUE(scene.session->WinGame()) << "won once the outlet's own fill has ended";
    // Passed takes the place of a star grade, but the next level opens just as after a graded win.
    const ChaptersList saved{{{LevelStateEnum::Passed, LevelStateEnum::Open}, ""}};
    EXPECT_EQ(scene.progress->ChaptersData(), saved);
    ASSERT_TRUE(scene.DialogFilled());
    EXPECT_EQ(scene.dialog->starsCount(), 0);
}

TEST(Session, ALossShowsTheLossViewAndSavesNothing) {
    SessionScene scene(rivulet::testing::Steps(1));
    int losses = 0;
    scene.session->GameLoseEvent.Subscribe([&] { ++losses; });
    scene.Play();
    // Takes A from quarter 1 to quarter 2, across the row, and uses up the budget. The water can't
    // reach the outlet, so the loss follows once nothing is filling.
    scene.TapAndSettle(scene.a); // the only turn breaks the row

    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(scene.session->gameRunning());
    EXPECT_FALSE(scene.session->WinGame());
    EXPECT_FALSE(scene.progress->ChaptersData().has_value());
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));
    ASSERT_TRUE(scene.DialogFilled());
    EXPECT_EQ(scene.dialog->title->text, Text(std::string(Tags::LANG_LOOSE)));
    EXPECT_EQ(scene.dialog->chapterAndLevel->text, GameOverDialog::ChapterAndLevelText(0, 0));
}

TEST(Session, SpentWaterLosesTheLevelAndDrainsEveryChannel) {
    SessionScene scene(rivulet::testing::Water(2));
    int losses = 0;
    scene.session->GameLoseEvent.Subscribe([&] { ++losses; });
    scene.Play();
    scene.Settle(); // A's end spills against B, which stands across the row
    ASSERT_EQ(scene.Count("fall on"), 1);
    // Two units at half a second each are gone within 1.0 s of spilling, and the rest is margin.
    scene.test.StepSeconds(1.1f);

    EXPECT_EQ(losses, 1);
    EXPECT_EQ(scene.rules->WaterCountdown, 0);
    // Nobody turned a piece, so the stop can only come from the loss draining the network.
    EXPECT_EQ(scene.Count("fall off"), 1) << "the drain stopped the waterfall";
    scene.Settle();
    EXPECT_TRUE(scene.Wet().empty()) << "every channel has drained";
    EXPECT_FALSE(scene.progress->ChaptersData().has_value());

    // A waterfall starting with nothing left to spend reports the loss again, and the
    // session runs its loss steps once more.
    scene.network->WaterFallTurnedOnEvent.Raise();
    // The rules don't remember having reported a loss, so a listener to this event must bear
    // hearing it more than once per play.
    EXPECT_EQ(losses, 2);
}

TEST(Session, RestartResetsBoardWaterAndBudgetInOrder) {
    SessionScene scene(rivulet::testing::Steps(1));
    scene.Play();
    scene.TapAndSettle(scene.a);
    ASSERT_FALSE(scene.session->gameRunning());
    ASSERT_TRUE(scene.DialogFilled());

    // Collects entries from the board, the session and the rules in one list, so their order
    // across the three can be checked.
    std::vector<std::string> order;
    scene.board->RestartEvent.Subscribe([&] { order.push_back("board reset"); });
    scene.session->RestartEvent.Subscribe([&] {
        // True only if no module end still holds or carries water when the session announces its
        // restart.
        bool dry = true;
        for (const auto& exit : scene.network->modules())
            dry = dry && exit->WaterState == WaterStateEnum::WaterTurnOff;
        order.push_back(dry ? "restart, water drained" : "restart, water left");
    });
    scene.rules->StepTickEvent.Subscribe([&](int max, int count) {
        // Turns left come first here and the budget second, the other way round from the bench's
        // log.
        order.push_back("turns " + std::to_string(count) + "/" + std::to_string(max));
    });

    scene.dialog->OnClickRestart(nullptr);
    // Checked with no frame in between, so all three steps happen inside the click. The pieces go
    // back and the water is gone before the rules show the full budget again.
    EXPECT_THAT(order, ElementsAre("board reset", "restart, water drained", "turns 1/1"));
    EXPECT_EQ(scene.Quarter(scene.a), 1) << "the piece is back where the level put it";
    // The turn history is emptied too. Otherwise an undo after the restart would turn a piece that
    // already stands where the level put it.
    EXPECT_THAT(scene.network->rotatedShapes(), ::testing::IsEmpty());
    EXPECT_FALSE(scene.session->gameRunning());

    // No clouds pass over a level scene running on its own: play opens again once the
    // restart is over, with the water back at the source.
    scene.test.StepSeconds(GameManager::kRestartPause + 0.1f);
    EXPECT_TRUE(scene.session->gameRunning());
    // A path that isn't empty shows that the water has been let in again, not just that play is
    // open.
    EXPECT_FALSE(scene.network->path().empty());
    scene.TapAndSettle(scene.b);
    EXPECT_TRUE(scene.session->WinGame());
    // The winning turn was the only one in the budget, so 0 of 1 is left.
    EXPECT_EQ(scene.rules->GetLevelState(), LevelStateEnum::OneStar);
}

TEST(Session, RestartIsIgnoredWhilePlayRuns) {
    SessionScene scene(rivulet::testing::Steps(5));
    int restarts = 0;
    scene.session->RestartEvent.Subscribe([&] { ++restarts; });
    scene.Play();
    scene.session->OnClickRestart();
    // A restart that was merely delayed would show up within this second.
    scene.test.StepSeconds(1.0f);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(scene.session->gameRunning());
}

TEST(Session, ThePlayersOwnRestartCutsPlayShortAndHearsNoVerdictOnTheWay) {
    SessionScene scene(rivulet::testing::Steps(10));
    int restarts = 0;
    int wins = 0;
    scene.session->RestartEvent.Subscribe([&] { ++restarts; });
    scene.session->GameWinEvent.Subscribe([&] { ++wins; });
    scene.Play();
    // Puts something in place for the restart to undo: A at quarter 2 and one turn spent.
    scene.TapAndSettle(scene.a);
    ASSERT_EQ(scene.rules->StepsCountdown, 9);

    // Mid-turn: the reset waits for the turn to end, and the rules judge nothing meanwhile.
    scene.PieceAt(scene.b)->StartRotating();
    scene.session->RestartFromPlay();
    EXPECT_FALSE(scene.session->gameRunning()) << "no more turns once the restart begins";
    // A second request while the first is under way must be dropped. The single restart counted
    // below depends on it.
    scene.session->RestartFromPlay();
    // Raised by hand, since the rules themselves stay quiet here. The session has to ignore a
    // verdict that arrives between the request and the reopening of play.
    scene.rules->WinGameEvent.Raise(GameModesEnum::LimitedSteps);
    EXPECT_EQ(wins, 0) << "a verdict during the restart decides nothing";

    // Longer than the pause alone, because the turn of B has to finish before the reset can begin.
    scene.test.StepSeconds(GameManager::kRestartPause + 0.5f);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(scene.session->gameRunning());
    // The whole budget is back: neither the turn made on A nor the one under way on B is charged
    // to the new play.
    EXPECT_EQ(scene.rules->StepsCountdown, 10);
    EXPECT_EQ(scene.Quarter(scene.a), 1);
    EXPECT_EQ(scene.Quarter(scene.b), 0) << "the turn under way ended before the reset";
    scene.TapAndSettle(scene.b);
    EXPECT_TRUE(scene.session->WinGame());
    // Verdicts count again after the restart, and the one raised during it was not kept for later.
    EXPECT_EQ(wins, 1);
}

TEST(Session, UndoGivesTheTurnBackAndIsGoneOnceTheLevelEnds) {
    SessionScene scene(rivulet::testing::Steps(10));
    UndoControl* undo = scene.undo;
    // Each query also checks that the look agrees with the state: the image is fully opaque
    // exactly when the button can be pressed.
    const auto enabled = [undo] {
        const float alpha = undo->button->GetComponent<engine::UiImage>()->color.w;
        EXPECT_EQ(alpha == 1.0f, undo->button->interactable) << "dimmed exactly while disabled";
        return undo->button->interactable;
    };
    scene.test.Step();
    EXPECT_FALSE(undo->button->gameObject->ActiveSelf()) << "hidden before play";

    scene.Play();
    scene.test.Step();
    EXPECT_TRUE(undo->button->gameObject->ActiveSelf());
    EXPECT_FALSE(enabled()) << "no turn to take back yet";
    // Tapped without settling, so the next frame finds the piece still turning.
    scene.Tap(scene.a);
    scene.test.Step();
    EXPECT_FALSE(enabled()) << "not while the turn is under way";
    scene.Settle();
    scene.test.Step();
    EXPECT_TRUE(enabled());
    EXPECT_EQ(scene.rules->StepsCountdown, 9);
    // Goes through the button's own click event, so the link from button to control is tested
    // along with the undo.
    undo->button->onClick.Raise();
    scene.Settle();
    scene.test.Step();
    EXPECT_EQ(scene.rules->StepsCountdown, 10);
    EXPECT_EQ(scene.Quarter(scene.a), 1);
    EXPECT_FALSE(enabled()) << "every turn taken back";

    scene.TapAndSettle(scene.b);
    ASSERT_TRUE(scene.session->WinGame());
    scene.test.Step();
    EXPECT_FALSE(undo->button->gameObject->ActiveSelf()) << "hidden once the level has ended";
    // Called directly, past the hidden button, to show that hiding it isn't what protects a
    // finished level. Half a second would be enough for a wrongful turn to show.
    undo->OnUndo();
    scene.test.StepSeconds(0.5f);
    EXPECT_EQ(scene.Quarter(scene.b), 1) << "no turn is taken back from a finished level";
}

TEST(Session, RedoSpendsTheTurnAgainAndTheWaterFollowsAsBefore) {
    SessionScene scene(rivulet::testing::Steps(10));
    // The state of each module end in the network's order, so two moments can be compared as whole
    // lists.
    const auto waterStates = [&] {
        std::vector<WaterStateEnum> states;
        for (const auto& exit : scene.network->modules())
            states.push_back(exit->WaterState);
        return states;
    };
    const auto settleRedo = [&] {
        scene.network->Redo();
        scene.Settle();
        scene.test.Step(3);
    };
    scene.Play();
    scene.TapAndSettle(scene.a);
    // The second tap brings A to quarter 3. A straight lies along the row there just as it does at
    // quarter 1, so the row can still be completed later.
    scene.TapAndSettle(scene.a);
    const std::vector<WaterStateEnum> afterTwoTurns = waterStates();
    scene.network->Undo();
    scene.Settle();
    scene.network->Undo();
    scene.Settle();
    ASSERT_EQ(scene.rules->StepsCountdown, 10);
    // Undone turns are kept, not dropped: two taken back leave two to make again.
    ASSERT_EQ(scene.network->undoneShapes().size(), 2u);

    settleRedo();
    EXPECT_EQ(scene.rules->StepsCountdown, 9);
    EXPECT_EQ(scene.Quarter(scene.a), 2);
    settleRedo();
    EXPECT_EQ(scene.rules->StepsCountdown, 8) << "each redo spends its turn again";
    EXPECT_EQ(scene.Quarter(scene.a), 3);
    EXPECT_EQ(waterStates(), afterTwoTurns) << "the water stands as it did after the turns themselves";
    EXPECT_FALSE(scene.network->HasTurnToRedo());
    // With nothing to redo the call must be harmless: no turn is spent and no piece moves.
    settleRedo();
    EXPECT_EQ(scene.rules->StepsCountdown, 8) << "nothing left to make again";

    // What was redone can be taken back again, and the turns count on from there to the win.
    scene.network->Undo();
    scene.Settle();
    EXPECT_EQ(scene.rules->StepsCountdown, 9);
    settleRedo();
    // The count goes from 8 to 9 with the undo, back to 8 with the redo, and to 7 with this turn,
    // the lowest count that still earns three stars out of ten.
    scene.TapAndSettle(scene.b);
    ASSERT_TRUE(scene.session->WinGame());
    EXPECT_EQ(scene.rules->StepsCountdown, 7);
    EXPECT_EQ(scene.rules->GetLevelState(), LevelStateEnum::ThreeStars);
}

TEST(Session, ANewTurnForgetsWhatWasTakenBack) {
    SessionScene scene(rivulet::testing::Steps(10));
    scene.Play();
    scene.TapAndSettle(scene.a);
    scene.network->Undo();
    scene.Settle();
    ASSERT_TRUE(scene.network->HasTurnToRedo());

    // The same piece is turned the same way as the turn just taken back, and it still counts as a
    // new turn that clears the redo list.
    scene.TapAndSettle(scene.a);
    EXPECT_FALSE(scene.network->HasTurnToRedo());
    scene.network->Redo();
    scene.Settle();
    // Had the redo gone through, 8 turns would be left and A would stand at quarter 3.
    EXPECT_EQ(scene.rules->StepsCountdown, 9);
    EXPECT_EQ(scene.Quarter(scene.a), 2);
}

TEST(Session, UndoAndRedoKeys) {
    SessionScene scene(rivulet::testing::Steps(10));
    scene.Play();
    scene.TapAndSettle(scene.a); // the tap brings the input system in
    scene.TapAndSettle(scene.a);
    ASSERT_EQ(scene.rules->StepsCountdown, 8);

    // A key press and the turns left once it has taken effect.
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        int turnsLeft; // after the key
    };
    // The rows build on each other, starting from 8 with two turns to take back: two undos lead to
    // 10, two redos to 8, and two more undos to 10 again. Moving or removing a row shifts the
    // counts expected after it.
    const Case cases[] = {
        {SDLK_y, KMOD_LCTRL, 8}, // nothing taken back yet: nothing to make again
        {SDLK_z, KMOD_NONE, 8},  // Z alone is no shortcut
        {SDLK_z, KMOD_LCTRL, 9},  {SDLK_BACKSPACE, KMOD_NONE, 10},
        {SDLK_y, KMOD_LCTRL, 9},  {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 8},
        {SDLK_u, KMOD_NONE, 9},   {SDLK_y, KMOD_NONE, 9},  // Y alone is no shortcut
        {SDLK_u, KMOD_NONE, 10},  {SDLK_u, KMOD_NONE, 10}, // every turn taken back: the key does nothing
        {SDLK_z, KMOD_LCTRL, 10},
    };
    for (const Case& c : cases) {
        scene.PressKey(c.key, c.modifiers);
        // The piece has to finish turning before the count is read and the next key is sent.
        scene.Settle();
        EXPECT_EQ(scene.rules->StepsCountdown, c.turnsLeft)
            << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
    }
    // Both turns are taken back by the end, so the piece itself is where it began, not just the
    // count.
    EXPECT_EQ(scene.Quarter(scene.a), 1);
}

} // namespace
