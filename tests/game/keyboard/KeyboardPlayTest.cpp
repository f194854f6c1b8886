// Keyboard play in the running game, with key presses alone: the menu (a chapter turned, a
// locked level's no and a level opened), a whole level (the focus brought to each piece,
// turns, an undo and a redo, R to start again, the win), the dialog after it (its choices,
// R to play again, Enter to go on); the ring that shows the focus hiding while the mouse is
// used.

#include "game/flow/RealGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/LevelAsset.h"
#include "game/core/RecordNames.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/MenuLevelButton.h"
#include "game/keyboard/BoardFocus.h"
#include "game/keyboard/MenuFocus.h"
#include "game/keyboard/Navigation.h"
#include "game/keyboard/PanelFocus.h"
#include "game/keyboard/SceneFocusRing.h"
#include "game/progress/SaveGameSystem.h"
#include "game/puzzle/PieceType.h"
#include "game/rules/GameModeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace rivulet;
using namespace rivulet::game;
namespace Keys = engine::Keys;

// A returning player who has finished the first chapter and opened the second.
class KeyboardPlay : public ::testing::Test {
protected:
    // The game in `run` is a member, so it is already built when this body runs, and the save is
    // in place before a test calls Boot. The screen size is fixed because the focus is steered by
    // pixel positions.
    KeyboardPlay() {
        engine::Screen::SetSize({1280, 720});
        Saves saves;
        LevelsData first;
        first.LevelsState.assign(15, LevelStateEnum::ThreeStars);
        LevelsData second;
        // Only the first level is listed. The second one has no entry and appears as locked, which
        // the menu test relies on.
        second.LevelsState = {LevelStateEnum::Open};
        saves.ChaptersData = ChaptersList{first, second};
        SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME);
    }

    // One step follows each key, so a moved focus can be read as soon as this returns. An action
    // that goes on through a button needs a further step.
    void Press(int key, bool ctrl = false, bool shift = false) {
        run.input.KeyDown({key, ctrl, shift});
        run.Step();
    }
    // The arrows towards `target`, Tab where they cannot get closer: true once it is focused.
    bool FocusOn(const FocusScope& scope, const engine::GameObject* target) {
        if (!scope.RingShown()) Press(Keys::Up); // shows the ring, moves nothing
        // The limit keeps a target that no key reaches from looping forever. The comparison at the
        // end then returns false.
        for (int presses = 0; presses < 200 && scope.Focused() != target; ++presses) {
            // Looked up again before each press, because the focus has moved and the targets may
            // stand elsewhere on the screen.
            std::optional<glm::vec2> from, to;
            for (const FocusScope::Target& each : scope.Targets()) {
                if (each.object == scope.Focused()) from = each.pixel;
                if (each.object == target) to = each.pixel;
            }
            // Without a focus there is nowhere to start from, and a target missing from the
            // scope's list cannot take the focus, so further keys would be wasted.
            if (!from || !to) return false;
            const engine::GameObject* before = scope.Focused();
            // Arrows are tried for the first 20 presses only. With no arrow to suggest, the move
            // falls back to Next, which is Tab.
            const auto arrow = presses < 20 ? Navigation::Toward(*from, *to) : std::nullopt;
            const auto key = Navigation::KeyOf(arrow.value_or(Navigation::Move::Next));
            Press(key.key, key.ctrl, key.shift);
            // An arrow that left the focus where it was would do so again. Setting the count to
            // 20, raised to 21 by the loop, rules out arrows for the remaining presses.
            if (scope.Focused() == before && arrow) presses = 20; // stuck: Tab from here
        }
        return scope.Focused() == target;
    }
    static Chapter& ChapterOf(int number) {
        // The flag includes inactive objects, so a chapter that is not the one on show is found
        // too.
        for (Chapter* chapter : engine::World::Current().FindObjectsOfType<Chapter>(true))
            if (chapter->chapterNumber == number) return *chapter;
        throw std::runtime_error("no chapter " + std::to_string(number));
    }
    static int Quarter(const Shape& piece) {
        // Rounds to the nearest quarter and brings it into 0 to 3: 89.9 degrees gives 1, 360 gives
        // 0, and -90 gives -1, which the added 4 turns into 3.
        return ((static_cast<int>(std::lround(piece.transform->EulerAngles().y / 90.0f)) % 4) + 4) % 4;
    }
    static bool InPlace(const Shape& piece, int wanted) {
        const auto type = static_cast<puzzle::PieceType>(ToInt(piece.ShapeType));
        // Compares the open sides instead of the quarters, because a piece may look the same at
        // more than one quarter. Such a piece counts as right at each of them.
        return puzzle::OpenSides(type, Quarter(piece)) == puzzle::OpenSides(type, wanted);
    }
    // Waits for the turn the last Enter started.
    void SettleTurn(const Shape& piece) {
        run.RunUntil([&] { return !piece.rotating; }, 120);
        run.Step();
    }

    // The test framework builds a new fixture for every test, so each one starts with its own game
    // and the save written above.
    rivulet::testing::RealGame run;
};

TEST_F(KeyboardPlay, TheMenuTurnsToAChapterAndOpensALevel) {
    ASSERT_TRUE(run.Boot());
    ASSERT_EQ(run.ActiveScene(), Tags::SCENE_MENU);
    auto& focus = *run.install.world.FindObjectOfType<MenuFocus>();
    ChapterSelector& selector = *focus.selector;
    ASSERT_EQ(selector.GetActiveChapter(), 0);

    ASSERT_TRUE(FocusOn(focus, selector.nextButton->gameObject)) << "the arrows reach the chapter arrow";
    Press(Keys::Enter);
    run.Step(); // the press reaches the arrow in the next input step
    // The step before matters: until the press has reached the arrow no transition is running, and
    // this wait would end at once.
    run.RunUntil([&] { return !selector.isInTransition; });
    EXPECT_EQ(selector.GetActiveChapter(), 1);
    Press(Keys::PageUp);
    // Read straight after the key, without waiting for a transition: the active chapter's number
    // changes with the press itself.
    EXPECT_EQ(selector.GetActiveChapter(), 0);
    Press(Keys::PageDown);
    run.Step();
    run.RunUntil([&] { return !selector.isInTransition; });
    ASSERT_EQ(selector.GetActiveChapter(), 1);

    // A locked level takes the focus too, and says no to Enter: it shakes and opens nothing.
    MenuLevelButton& locked = *ChapterOf(1).levelButtons.at(1);
    ASSERT_EQ(locked.buttonState, LevelStateEnum::Locked);
    ASSERT_TRUE(FocusOn(focus, locked.gameObject));
    Press(Keys::Enter);
    run.Step();
    EXPECT_TRUE(locked.shake.IsRunning());
    // A level that did open would need some time to show, so the scene is checked only after a
    // second.
    run.StepSeconds(1.0f);
    EXPECT_EQ(run.ActiveScene(), Tags::SCENE_MENU);

    MenuLevelButton& first = *ChapterOf(1).levelButtons.at(0);
    ASSERT_TRUE(FocusOn(focus, first.gameObject));
    EXPECT_TRUE(focus.RingShown());
    Press(Keys::Enter);
    ASSERT_TRUE(run.RunUntil(
        [] { return rivulet::testing::RealGame::Settled() && rivulet::testing::RealGame::Playing(); }));
    EXPECT_EQ(LevelLoader::Instance()->CurrentChapterNum(), 1);
    EXPECT_EQ(LevelLoader::Instance()->LevelNumber(), 0);
}

TEST_F(KeyboardPlay, ALevelIsPlayedToItsWinWithAnUndoAndARedo) {
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Open(1, 0));
    auto& focus = *run.install.world.FindObjectOfType<BoardFocus>();
    const BoardManager& board = *BoardManager::Instance();
    // The solution is a level record of its own, whose grid is read below with the same indices as
    // the board's list of cells.
    const auto solution = engine::Resources::LoadRecord<LevelAsset>(LevelSolutionName(1, 0));
    ASSERT_TRUE(solution && solution.value());
    // The pieces that stand wrong, with the quarter each must show.
    std::vector<std::pair<engine::GameObject*, int>> wrong;
    for (size_t i = 0; i < board.boardCellList.size(); ++i) {
        engine::GameObject* cell = board.boardCellList[i].get();
        // An empty cell, or one whose piece is not a Shape, gives null here and is passed over.
        const auto* piece = dynamic_cast<const Shape*>(cell->GetComponent<AbstractCell>()->Piece());
        const int wanted = solution.value()->LevelGrid.at(i).Quarter();
        // The cell is kept, not the piece, because cells are what the focus moves between. Pieces
        // that cannot turn or already open to the right sides need no key.
        if (piece && piece->MayTurn() && !InPlace(*piece, wanted)) wrong.emplace_back(cell, wanted);
    }
    // With two or more pieces wrong, the single turn made below cannot win the level, so the undo,
    // the redo and the restart all happen in play.
    ASSERT_GE(wrong.size(), 2u);
    const GameModeManager& rules = *GameManager::Instance()->gameModeManager();

    // The first piece: turned, taken back with U, made again with Ctrl+Y.
    {
        auto [cell, wanted] = wrong.front();
        // The reference is used again after the restart, which therefore has to turn this same
        // piece back and not replace it.
        Shape& piece = *dynamic_cast<Shape*>(cell->GetComponent<AbstractCell>()->Piece());
        ASSERT_TRUE(FocusOn(focus, cell));
        const int before = Quarter(piece);
        const int budget = rules.StepsCountdown;
        Press(Keys::Enter);
        SettleTurn(piece);
        // One Enter is one quarter turn, and the remainder takes quarter 3 on to 0.
        EXPECT_EQ(Quarter(piece), (before + 1) % 4);
        // Taken after the turn, so that the redo is compared with what the turn itself left in the
        // budget.
        const int turnsLeft = rules.StepsCountdown;
        Press('u');
        SettleTurn(piece);
        EXPECT_EQ(Quarter(piece), before) << "U takes the turn back";
        Press('y', true);
        SettleTurn(piece);
        EXPECT_EQ(Quarter(piece), (before + 1) % 4) << "Ctrl+Y makes it again";
        EXPECT_EQ(rules.StepsCountdown, turnsLeft) << "the budget stands as after the turn itself";

        // R starts the level again: the piece as it began, the budget as it was.
        Press('r');
        // Without this check the wait below could be met at once by the level still running from
        // before the restart.
        ASSERT_FALSE(GameManager::Instance()->gameRunning()) << "the restart has begun";
        ASSERT_TRUE(run.RunUntil([&] { return GameManager::Instance()->gameRunning() && !piece.rotating; }));
        // The piece had not been touched before its first turn, so `before` is also the quarter it
        // began with.
        EXPECT_EQ(Quarter(piece), before);
        EXPECT_EQ(rules.StepsCountdown, budget);
    }
    // Plays the whole level from its starting board. It works a second time because a restart
    // brings back the same wrong pieces that the list was made from. An assertion that fails in
    // here leaves only this lambda.
    const auto solve = [&] {
        for (auto [cell, wanted] : wrong) {
            Shape& piece = *dynamic_cast<Shape*>(cell->GetComponent<AbstractCell>()->Piece());
            // Four quarter turns bring a piece back to where it was, so a piece still wrong after
            // them cannot be put right by turning.
            for (int presses = 0; presses < 4 && !InPlace(piece, wanted); ++presses) {
                ASSERT_TRUE(FocusOn(focus, cell)) << cell->Name();
                Press(Keys::Space);
                SettleTurn(piece);
            }
        }
        // The win is waited for because it need not be there in the step in which the last piece
        // stops.
        ASSERT_TRUE(run.RunUntil([] { return GameManager::Instance()->WinGame(); }));
    };
    solve();

    // The dialog takes the keys once it has come in, the ring at once on continue: the
    // keyboard is in use.
    const GameOverDialog& dialog = *GameManager::Instance()->gameOverDialog;
    const auto& keys = *dialog.gameObject->GetComponent<PanelFocus>();
    const auto dialogHasTheKeys = [&] {
        // Being the top scope is not enough. The dialog must also have a focused button, whose
        // name is read next.
        return run.RunUntil([&] { return FocusScope::Top(run.install.world) == &keys; }) && keys.Focused();
    };
    ASSERT_TRUE(dialogHasTheKeys());
    run.Step();
    EXPECT_EQ(keys.Focused()->Name(), "Continue");
    EXPECT_TRUE(keys.RingShown());
    EXPECT_FALSE(focus.RingShown()) << "the board's ring has gone";
    Press(Keys::Left);
    EXPECT_EQ(keys.Focused()->Name(), "Restart");
    // Puts the focus back on Continue, so that R below is seen to restart by itself and not
    // through a focused Restart button.
    Press(Keys::Right);

    // R in the dialog plays the level again from its start, and it is won again by keys.
    Press('r');
    ASSERT_TRUE(run.RunUntil([] { return GameManager::Instance()->gameRunning(); }));
    // One piece standing wrong again is enough to show that the solved board is gone, so the
    // second win has to be played for.
    EXPECT_TRUE(std::any_of(wrong.begin(), wrong.end(), [](const std::pair<engine::GameObject*, int>& each) {
        const auto& [cell, wanted] = each;
        return !InPlace(*dynamic_cast<const Shape*>(cell->GetComponent<AbstractCell>()->Piece()), wanted);
    })) << "the board as it began";
    solve();
    // A second end in a row brings a house card over the dialog first: back closes it.
    ASSERT_TRUE(run.RunUntil([&] {
        const FocusScope* top = FocusScope::Top(run.install.world);
        if (top && top != &keys && top->gameObject->Name() == "House card") run.PressBack();
        return top == &keys && keys.Focused();
    }));
    run.Step();
    ASSERT_EQ(keys.Focused()->Name(), "Continue");
    Press(Keys::Enter);
    EXPECT_TRUE(run.RunUntil([&] {
        return run.ActiveScene() == Tags::SCENE_MENU && rivulet::testing::RealGame::Settled();
    })) << "a returning player goes on to the menu";
}

TEST_F(KeyboardPlay, TheRingShowsWhileTheKeyboardIsUsed) {
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Open(1, 0));
    auto& focus = *run.install.world.FindObjectOfType<BoardFocus>();
    EXPECT_FALSE(focus.RingShown()) << "no ring before a key";
    Press(Keys::Right);
    EXPECT_TRUE(focus.RingShown());
    // The first key only brings up the ring, so this is the place where the focus starts. The
    // second Right is the one that moves it.
    const engine::GameObject* first = focus.Focused();
    ASSERT_NE(first, nullptr);
    const Shape* nearestTheSource = focus.FocusedPiece();
    ASSERT_NE(nearestTheSource, nullptr) << "the focus starts on a piece";
    Press(Keys::Right);
    const engine::GameObject* second = focus.Focused();
    EXPECT_NE(second, first);

    run.input.MouseMoved({20.0f, 300.0f});
    run.Step();
    EXPECT_FALSE(focus.RingShown()) << "the mouse hides it";
    // Again the first key after the mouse only shows the ring. Left does not move the focus, which
    // is why it is still on the second cell.
    Press(Keys::Left);
    EXPECT_TRUE(focus.RingShown());
    EXPECT_EQ(focus.Focused(), second) << "back where it was";
}

TEST(FocusRing, AResting3DRingChangesNothing) {
    rivulet::testing::TestWorld test;
    engine::GameObject* owner = engine::GameObject::Create("Scope");
    SceneFocusRing ring("focus_ring_square", 0);
    ring.Show(*owner, {1.0f, 0.4f, 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.06f);
    test.Step();
    // The version rises when something visible changes, so it is taken after the ring has been
    // placed and the world has stepped.
    const uint64_t shown = test.world.VisualVersion();
    // No step is made between these calls, so a changed version could come only from Show itself.
    for (int frame = 0; frame < 3; ++frame)
        ring.Show(*owner, {1.0f, 0.4f, 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.06f);
    EXPECT_EQ(test.world.VisualVersion(), shown) << "placing it where it is changes nothing";
    ring.Hide();
    const uint64_t hidden = test.world.VisualVersion();
    EXPECT_GT(hidden, shown);
    // Hiding a hidden ring must count as no change either, while the Show at a new place below
    // must count as one.
    ring.Hide();
    EXPECT_EQ(test.world.VisualVersion(), hidden);
    ring.Show(*owner, {2.0f, 0.4f, 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1.06f);
    EXPECT_GT(test.world.VisualVersion(), hidden);
}

TEST(FocusRing, AMoveRedrawsOnlyWhereTheRingWasAndIs) {
    rivulet::testing::TestWorld test;
    engine::Screen::SetSize({1280, 720});
    // The null backend draws to no device, but the renderer still decides whether to draw a frame
    // and which parts of it, and that is what is checked.
    engine::RenderSystem renderer(test.world, std::make_unique<engine::NullRenderBackend>());
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->transform.SetPosition({0.0f, 10.0f, 0.0f});
    // Turned to look straight down from above, so the ring's move along x is a move across the
    // screen.
    eye->transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    engine::GameObject* owner = engine::GameObject::Create("Scope");
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    SceneFocusRing ring("focus_ring_square", 0);
    ring.Show(*owner, {-2.0f, 0.3f, 0.0f}, flat, 1.06f);
    // The first step draws the ring that has just appeared. The second finds nothing changed,
    // which gives the resting state the move is measured from.
    test.Step();
    test.Step();
    ASSERT_FALSE(renderer.DrewLastFrame()) << "at rest nothing is drawn";

    ring.Show(*owner, {3.0f, 0.3f, 0.0f}, flat, 1.06f);
    test.Step();
    ASSERT_TRUE(renderer.DrewLastFrame());
    const engine::FrameDamage& damage = renderer.LastFrame().damage;
    // A full redraw would cover both places without showing anything, so it is ruled out before
    // the rectangles are read.
    ASSERT_FALSE(damage.full);
    long long area = 0;
    bool before = false;
    bool after = false;
    // Drops the depth and the fraction to get a whole pixel. Each place is then tested as a
    // rectangle one pixel wide and high, from that pixel to the next.
    const auto pixelOf = [&](glm::vec3 at) { return glm::ivec2(glm::vec2(camera->WorldToScreenPoint(at))); };
    for (const engine::PixelRect& rect : damage.scene) {
        area += rect.Area();
        before = before || rect.Intersects({pixelOf({-2.0f, 0.3f, 0.0f}), pixelOf({-2.0f, 0.3f, 0.0f}) + 1});
        after = after || rect.Intersects({pixelOf({3.0f, 0.3f, 0.0f}), pixelOf({3.0f, 0.3f, 0.0f}) + 1});
    }
    EXPECT_TRUE(before && after) << "where it was and where it is";
    // The limit is a twentieth of the screen: 1280 * 720 is 921600 pixels, which allows fewer than
    // 46080. Overlapping rectangles are counted twice, so the sum can overstate the redrawn area
    // but not understate it.
    EXPECT_LT(area, 1280 * 720 / 20) << "and little else";
}

} // namespace
