/*
 * Plays levels from start to end by feeding clicks or key presses to the input system. PlayLevels
 * waits for a fresh session, PlayLevel turns the pieces by the stored solution or the board's
 * hints, and a continue routine leads on to the next level. Events subscribed in WatchLevelEnd
 * report turns, win and loss, and set ended_, which the playing loops test. The routines return no
 * result: Fail stores a reason in failure_, and callers look at it after awaiting a step.
 * RunAutoplay steps the world until the player is done and turns the outcome into an exit code.
 */
#include "game/autoplay/Autoplayer.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiButton.h"
#include "game/board/AbstractCell.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/LevelAsset.h"
#include "game/core/RecordNames.h"
#include "game/flow/GameOverDialog.h"
#include "game/keyboard/BoardFocus.h"
#include "game/keyboard/Navigation.h"
#include "game/keyboard/PanelFocus.h"
#include "game/puzzle/PieceType.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/services/ads/HouseCard.h"
#include "game/water/ConnectionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

namespace rivulet::game {
namespace {

const char* ModeName(GameModesEnum mode) {
    switch (mode) {
    case GameModesEnum::LimitedSteps:
        return "LimitedSteps";
    case GameModesEnum::LimitedWater:
        return "LimitedWater";
    case GameModesEnum::Simple:
        break;
    }
    return "Simple";
}

int QuarterOf(float degrees) {
    // Rounding absorbs small errors in the angle, and the second modulo brings negative turns into
    // 0 to 3: -90 gives -1, then 3; 450 gives 5, then 1.
    return ((static_cast<int>(std::lround(degrees / 90.0f)) % 4) + 4) % 4;
}

bool SameChannels(ShapeTypeEnum type, int quarter, int wanted) {
    // The cast relies on both enums giving the same piece the same number.
    const auto piece = static_cast<puzzle::PieceType>(ToInt(type));
    // Compares the open sides, not the quarters, because a symmetrical piece can be right in more
    // than one position. One that looks the same after half a turn needs no taps to go from
    // quarter 0 to 2.
    return puzzle::OpenSides(piece, quarter) == puzzle::OpenSides(piece, wanted);
}

// A piece to bring into place: its cell's index on the board, and the quarter it must show.
struct Target {
    int index;
    int quarter;
    int distance; // cells from the source, so the water's way is mended in the order it flows
};

std::vector<Target> TargetsOf(const LevelAsset& level, const LevelAsset& solution) {
    // Stays at the origin if no cell is marked In; if several are, the last one counts.
    glm::vec3 source{0.0f};
    for (const CellRecord& cell : level.LevelGrid)
        if (cell.LinkType == LinkTypeEnum::In) source = cell.Position;
    std::vector<Target> targets;
    // Cells are matched by their index in the two records, so both must list the grid in the same
    // order. Cells beyond the shorter list are left out.
    const size_t count = std::min(level.LevelGrid.size(), solution.LevelGrid.size());
    for (size_t i = 0; i < count; ++i) {
        const CellRecord& wanted = solution.LevelGrid[i];
        // Only regular cells with a piece in the solution become targets; the source and other
        // special cells are not turned.
        if (wanted.ShapeType == ShapeTypeEnum::Empty || level.LevelGrid[i].LinkType != LinkTypeEnum::Regular)
            continue;
        const glm::vec3 offset = wanted.Position - source;
        // Steps along the two board axes, not a straight line: an offset of 2 in x and -1 in z
        // gives 3.
        const int distance = static_cast<int>(std::lround(std::abs(offset.x) + std::abs(offset.z)));
        targets.push_back({static_cast<int>(i), wanted.Quarter(), distance});
    }
    // Stable, so cells equally far from the source keep their grid order and the same level is
    // always worked through in the same order.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.distance < b.distance; });
    return targets;
}

AbstractShape* PieceAt(const BoardManager& board, int index) {
    // Null covers an index outside the board, a cell that is gone and a cell without a piece, so
    // callers need a single test.
    if (index < 0 || index >= static_cast<int>(board.boardCellList.size())) return nullptr;
    const engine::GameObject* cell = board.boardCellList[static_cast<size_t>(index)].get();
    const AbstractCell* holder = cell ? cell->GetComponent<AbstractCell>() : nullptr;
    return holder ? holder->Piece() : nullptr;
}

bool Playing(const GameManager* session) {
    return session && session->gameRunning();
}

// The waits below are plain frame loops: a WaitUntil whose condition captures a weak
// reference by value does not survive g++ 12's handling of awaited temporaries.
double Now() {
    return engine::Time::SinceStartPrecise();
}

bool Turning(const AbstractShape* piece) {
    // A piece that has been destroyed, or is not a Shape, counts as not turning, which ends the
    // waits on it at once.
    const auto* shape = dynamic_cast<const Shape*>(piece);
    return shape && shape->rotating;
}

std::optional<glm::vec2> PixelOf(glm::vec3 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(world));
}

// The centre of a button on screen; none while it is not laid out or has no size (a dialog
// grows from nothing when it shows).
std::optional<glm::vec2> PixelOf(const engine::UiButton& button) {
    const engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
    if (!canvas) return std::nullopt;
    const engine::CanvasLayout layout(*canvas, glm::vec2(engine::Screen::Size()));
    const engine::CanvasElement* element = layout.Find(button.gameObject);
    if (!element) return std::nullopt;
    const glm::vec2 size = element->pixels.max - element->pixels.min;
    if (size.x < 1.0f || size.y < 1.0f) return std::nullopt;
    return (element->pixels.min + element->pixels.max) * 0.5f;
}

// The dialog's continue button once it can be pressed, or null.
engine::UiButton* ReadyContinueButton(const GameManager* session) {
    const GameOverDialog* dialog = session ? session->gameOverDialog.get() : nullptr;
    if (!dialog) return nullptr;
    // The name alone is not enough: the button must also accept presses and have a place on
    // screen, so a caller can rely on PixelOf giving a value in the same frame.
    for (engine::UiButton* button : dialog->gameObject->GetComponentsInChildren<engine::UiButton>())
        if (button->gameObject->Name() == Autoplayer::kContinueButtonName && button->IsInteractable() &&
            PixelOf(*button))
            return button;
    return nullptr;
}

// The close button of a house card on screen, or none.
std::optional<glm::vec2> HouseCardClose() {
    const HouseCard* card = engine::World::Current().FindObjectOfType<HouseCard>();
    if (!card || !card->closeButton) return std::nullopt;
    return PixelOf(*card->closeButton);
}

} // namespace

// ---- the report ----

std::string AutoplayReport::Line() const {
    // The finished line reads, for example, "name won mode=Simple stars=3 turns=12 seconds=8.4".
    char seconds_[32];
    std::snprintf(seconds_, sizeof seconds_, "%.1f", static_cast<double>(seconds));
    return level + (won ? " won" : " lost") + " mode=" + ModeName(mode) + " stars=" + std::to_string(stars) +
           " turns=" + std::to_string(turns) + " seconds=" + seconds_;
}

// ---- the player ----

Autoplayer* Autoplayer::Create() {
    engine::GameObject* holder = engine::GameObject::Create("Autoplayer");
    // The levels run in scenes that come and go. The holder has to outlast them, or PlayLevels
    // would end with the first scene.
    holder->GetWorld().DontDestroyOnLoad(holder);
    return holder->AddComponent<Autoplayer>();
}

void Autoplayer::Start() {
    StartRoutine(PlayLevels());
}

bool Autoplayer::NewLevelPlaying() const {
    const GameManager* session = GameManager::Instance();
    // Comparing ids keeps the session just played from being taken for the next level while its
    // scene is still there.
    return Playing(session) && session->InstanceId() != lastSession_;
}

void Autoplayer::OnDestroy() {
    StopWatching();
}

engine::Routine Autoplayer::PlayLevels() {
    for (int played = 0; played < levelsToPlay; ++played) {
        // A level is ready once its session lets the player turn pieces.
        const double deadline = Now() + kStartTimeout;
        while (!NewLevelPlaying() && Now() <= deadline)
            co_await engine::NextFrame{};
        GameManager* session = GameManager::Instance();
        // Tested again because the loop above also ends on the deadline.
        if (!NewLevelPlaying()) {
            Fail("no level became playable");
            co_return;
        }
        // Stored before playing, so that from here on NewLevelPlaying answers true only for
        // another session.
        lastSession_ = session->InstanceId();
        co_await PlayLevel(session);
        if (!failure_.empty()) co_return;
        // After the last level the dialog is left open, since no level is waited for.
        if (continueAfterLevel && played + 1 < levelsToPlay) {
            if (way == AutoplayWay::Keys)
                co_await ChooseContinueByKeys(GameManager::Instance());
            else
                co_await ChooseContinue(GameManager::Instance());
            if (!failure_.empty()) co_return;
        }
    }
    done_ = true;
}

engine::Routine Autoplayer::PlayLevel(engine::Ref<GameManager> session) {
    // The board and its level have to be there before anything is watched or turned; without them
    // the run fails here.
    const BoardManager* board = BoardManager::Instance();
    const LevelAsset* level = board ? board->level() : nullptr;
    if (!level) {
        Fail("the level scene has no board");
        co_return;
    }
    const std::string name = LevelRecordName(level->id.ChapterNum, level->id.LevelNum);
    const std::string solutionName = LevelSolutionName(level->id.ChapterNum, level->id.LevelNum);
    engine::Result<std::optional<LevelAsset>> solution =
        engine::Resources::LoadRecord<LevelAsset>(solutionName);
    // Two failures are told apart: an error while reading the record, and a record that does not
    // exist, which arrives as a successful result holding nothing.
    if (!solution || !solution.value()) {
        Fail(solution ? solutionName + " does not exist" : solution.error().message);
        co_return;
    }

    // Subscribed before the first turn so that neither a quick end nor the first turn is missed,
    // and after the checks above so that their early returns leave nothing to unsubscribe.
    WatchLevelEnd(*session);
    const double start = Now();
    if (way == AutoplayWay::Hints) {
        co_await FollowHints(session);
    } else {
        for (const Target& target : TargetsOf(*level, *solution.value())) {
            // The level can end before each target has been visited, and no piece should be turned
            // after that.
            if (ended_ || !Playing(session)) break;
            AbstractShape* piece = PieceAt(*board, target.index);
            if (piece && way == AutoplayWay::Keys)
                co_await TurnToSolutionByKeys(piece, target.quarter);
            else if (piece)
                co_await TurnToSolution(piece, target.quarter);
            if (!failure_.empty()) break;
        }
    }
    // The win or loss may come some time after the last turn. The limit counts from the start of
    // play, so turning and waiting share it.
    const double deadline = start + kLevelTimeout;
    while (!ended_ && Now() <= deadline)
        co_await engine::NextFrame{};
    // Has to happen before the next level is watched, because WatchLevelEnd overwrites the stored
    // subscriptions.
    StopWatching();
    if (!failure_.empty()) co_return;
    if (!ended_) {
        Fail(name + " did not end within " + std::to_string(static_cast<int>(kLevelTimeout)) + " seconds");
        co_return;
    }

    // The session may have gone with its scene by now; the report then names the mode Simple.
    const GameModeManager* rules = session ? session->gameModeManager() : nullptr;
    // The time runs to the moment of the win or loss event, not to the frame in which this routine
    // noticed it.
    AutoplayReport report{name,   won_,   rules ? rules->GameMode : GameModesEnum::Simple,
                          stars_, turns_, static_cast<float>(endTime_ - start)};
    reports.push_back(report);
    LevelPlayed.Raise(report);
}

engine::Routine Autoplayer::TurnToSolution(engine::Ref<AbstractShape> piece, int quarter) {
    // The position is tested before each tap, so a piece already right is not touched; from
    // quarter 1 to 3 takes two taps in either direction. Running out of taps is no failure here:
    // the level's end or its time limit decides.
    for (int taps = 0; taps < kTapsPerPiece; ++taps) {
        if (!piece || ended_) co_return;
        if (SameChannels(piece->ShapeType, QuarterOf(piece->transform->EulerAngles().y), quarter)) co_return;
        co_await TapPiece(piece);
        if (!failure_.empty()) co_return;
    }
}

engine::Routine Autoplayer::FollowHints(engine::Ref<GameManager> session) {
    engine::Ref<BoardManager> board = BoardManager::Instance();
    // Every piece brought round once is more than any hint can ask for.
    const int mostTaps = board ? static_cast<int>(board->boardCellList.size()) * kTapsPerPiece : 0;
    for (int taps = 0; taps < mostTaps; ++taps) {
        if (ended_ || !Playing(session) || !board) co_return;
        // The hint is asked for anew after each tap, so a piece needing three turns may be named
        // three times.
        const engine::Transform* section = board->GetNextSectionForHint();
        // No further hint ends the tapping without a failure; PlayLevel goes on waiting for the
        // level's end.
        if (!section) co_return;
        const AbstractCell* cell = section->gameObject->GetComponent<AbstractCell>();
        AbstractShape* piece = cell ? cell->Piece() : nullptr;
        if (!piece) {
            Fail("the hint names " + section->gameObject->Name() + ", which holds no piece");
            co_return;
        }
        co_await TapPiece(piece);
        if (!failure_.empty()) co_return;
    }
}

engine::Routine Autoplayer::TapPiece(engine::Ref<AbstractShape> piece) {
    if (pauseBeforeTap > 0.0f) {
        co_await engine::Seconds{pauseBeforeTap};
        // The level may have ended or the piece may have been destroyed during the pause.
        if (!piece || ended_) co_return;
    }
    // Worked out after the pause, so the click goes where the piece is now even if the camera has
    // moved meanwhile.
    const std::optional<glm::vec2> pixel = PixelOf(piece->transform->Position());
    if (!pixel) {
        Fail("there is no camera to tap through");
        co_return;
    }
    co_await Tap(*pixel);
    // The turn has begun with the click; wait until it has finished.
    const double deadline = Now() + kTurnTimeout;
    // A turn that outlasts kTurnTimeout is no failure; the caller simply reads the piece's angle
    // again.
    while (Turning(piece) && Now() <= deadline)
        co_await engine::NextFrame{};
}

engine::Routine Autoplayer::Tap(glm::vec2 pixel) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) {
        Fail("there is no input system to tap with");
        co_return;
    }
    // The pointer is moved first so that it is already over the target when the button goes down.
    input->MouseMoved(pixel);
    input->MouseButton(true, pixel);
    // Press and release each get a frame of their own, so the world steps once with the button
    // held and once after it is let go.
    co_await engine::NextFrame{};
    input->MouseButton(false, pixel);
    co_await engine::NextFrame{};
}

engine::Routine Autoplayer::ChooseContinue(engine::Ref<GameManager> session) {
    const double deadline = Now() + kStartTimeout;
    // Also ends when the session is destroyed; no button is then found below and the run fails.
    while (session && !ReadyContinueButton(session) && Now() <= deadline) {
        // A house card between the levels is closed the way a player closes it.
        if (const std::optional<glm::vec2> close = HouseCardClose()) co_await Tap(*close);
        co_await engine::NextFrame{};
    }
    const engine::UiButton* button = ReadyContinueButton(session);
    if (!button) {
        Fail("the end-of-level dialog did not offer continue");
        co_return;
    }
    // The dereference holds because ReadyContinueButton returns only a button for which PixelOf
    // gave a value, and no frame has passed since.
    co_await Tap(*PixelOf(*button));
}

// ---- keys ----

engine::Routine Autoplayer::PressKey(engine::InputSystem::KeyPress press) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) {
        Fail("there is no input system to press keys with");
        co_return;
    }
    input->KeyDown(press);
    co_await engine::NextFrame{};
}

engine::Routine Autoplayer::PressBack() {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) {
        Fail("there is no input system to press keys with");
        co_return;
    }
    input->BackKey(true);
    // The key stays down for one frame and is up for another before the caller looks at the
    // result.
    co_await engine::NextFrame{};
    input->BackKey(false);
    co_await engine::NextFrame{};
}

engine::Routine Autoplayer::FocusByKeys(engine::Ref<FocusScope> scope,
                                        engine::Ref<engine::GameObject> target) {
    // The arrows head for the target, the longer way first; once they come back to where
    // they have been, the shorter way first; once more, Tab walks the scope's order, which
    // reaches every target.
    enum class Route { LongerWayFirst, ShorterWayFirst, InOrder };
    Route route = Route::LongerWayFirst;
    std::set<const engine::GameObject*> visited;
    // Room for about two rounds of the scope plus some detours: 10 targets allow 36 presses. A
    // scope that is gone allows none and leads straight to the failure at the end.
    const int most = scope ? 2 * static_cast<int>(scope->Targets().size()) + 16 : 0;
    for (int presses = 0; presses < most; ++presses) {
        if (!scope || !target || ended_) co_return;
        if (!scope->RingShown()) {
            co_await PressKey({engine::Keys::Up}); // the first key shows the focus, moving nothing
            continue;
        }
        if (scope->Focused() == target.get()) co_return;
        // The insert fails when the focus has been here before on this route, which means the
        // arrows are going in circles. In-order walking is exempt because it has no further route
        // to change to.
        if (!visited.insert(scope->Focused()).second && route != Route::InOrder) {
            route = route == Route::LongerWayFirst ? Route::ShorterWayFirst : Route::InOrder;
            // The new route starts its record with the present place; keeping the old one would
            // make its first step onto known ground look like another circle.
            visited = {scope->Focused()};
        }
        std::optional<glm::vec2> from;
        std::optional<glm::vec2> to;
        // Positions are read again before each press, because the layout or the camera may have
        // moved since the last one.
        for (const FocusScope::Target& each : scope->Targets()) {
            if (each.object == scope->Focused()) from = each.pixel;
            if (each.object == target.get()) to = each.pixel;
        }
        if (!to) {
            Fail(target->Name() + " cannot take the keyboard's focus");
            co_return;
        }
        std::optional<Navigation::Move> arrow;
        if (from && route == Route::LongerWayFirst) arrow = Navigation::Toward(*from, *to);
        if (from && route == Route::ShorterWayFirst) {
            // The shorter way, unless the focus already stands level with the target that way.
            const glm::vec2 offset = *to - *from;
            // Keeps only the smaller part of the offset: with (5, -2) the move is along y, by -2.
            // With (5, 0) nothing is left to cover that way, and the full offset decides instead.
            const glm::vec2 across = std::abs(offset.x) < std::abs(offset.y) ? glm::vec2(offset.x, 0.0f)
                                                                             : glm::vec2(0.0f, offset.y);
            arrow = Navigation::Toward(*from, *from + across);
            if (!arrow) arrow = Navigation::Toward(*from, *to);
        }
        const engine::GameObject* before = scope->Focused();
        // Without an arrow, because the route is in order or the focused object is not among the
        // targets, the press moves to the next target in the scope.
        co_await PressKey(Navigation::KeyOf(arrow ? *arrow : Navigation::Move::Next));
        // An arrow that moved nothing would do the same again from here, so the remaining routes
        // are skipped and the scope is walked in order.
        if (scope && scope->Focused() == before && route != Route::InOrder) route = Route::InOrder;
    }
    Fail("the keyboard's focus did not reach " + (target ? target->Name() : std::string("its target")));
}

engine::Routine Autoplayer::TurnToSolutionByKeys(engine::Ref<AbstractShape> piece, int quarter) {
    engine::Ref<BoardFocus> focus = engine::World::Current().FindObjectOfType<BoardFocus>();
    if (!focus) {
        Fail("the level has no keyboard focus");
        co_return;
    }
    for (int presses = 0; presses < kTapsPerPiece; ++presses) {
        if (!piece || ended_) co_return;
        if (SameChannels(piece->ShapeType, QuarterOf(piece->transform->EulerAngles().y), quarter)) co_return;
        // The keyboard's focus rests on cells, so the piece's parent is the target, not the piece
        // itself.
        const engine::Transform* cell = piece->transform->Parent();
        // Called before each press, which costs nothing once the ring is on the cell and brings
        // the focus back if it has moved.
        co_await FocusByKeys(focus.get(), cell ? cell->gameObject : nullptr);
        if (!failure_.empty() || !piece) co_return;
        if (pauseBeforeTap > 0.0f) co_await engine::Seconds{pauseBeforeTap};
        co_await PressKey({engine::Keys::Enter});
        const double deadline = Now() + kTurnTimeout;
        // The angle is read at the top of the loop, so the turn has to finish first; halfway
        // through, rounding could give the wrong quarter.
        while (Turning(piece) && Now() <= deadline)
            co_await engine::NextFrame{};
    }
}

engine::Routine Autoplayer::ChooseContinueByKeys(engine::Ref<GameManager> session) {
    const double deadline = Now() + kStartTimeout;
    while (session && Now() <= deadline) {
        // A house card between the levels goes the way a player at the keyboard sends it.
        if (HouseCardClose()) {
            co_await PressBack();
            // Looks again before doing anything else, since one press may not have removed the
            // card yet.
            continue;
        }
        engine::UiButton* button = ReadyContinueButton(session);
        PanelFocus* dialog = button ? session->gameOverDialog->GetComponent<PanelFocus>() : nullptr;
        // Keys go to the topmost scope, so the dialog has to be on top before the focus is moved;
        // until then the loop waits another frame.
        if (dialog && FocusScope::Top(engine::World::Current()) == dialog) {
            co_await FocusByKeys(dialog, button->gameObject);
            // Enter must not be pressed after a failed search, as it would press whatever holds
            // the focus.
            if (!failure_.empty()) co_return;
            co_await PressKey({engine::Keys::Enter});
            co_return;
        }
        co_await engine::NextFrame{};
    }
    Fail("the end-of-level dialog did not offer continue to the keys");
}

void Autoplayer::Fail(std::string why) {
    failure_ = std::move(why);
    engine::Log::Error("Autoplayer: " + failure_);
    // A failed run counts as done too, which lets RunAutoplay stop stepping. Fail does not end the
    // routine that calls it, so the caller returns by itself.
    done_ = true;
}

void Autoplayer::WatchLevelEnd(GameManager& session) {
    ended_ = won_ = false;
    stars_ = turns_ = 0;
    watchedSession_ = &session;
    // The handlers capture this player, so they must be removed before it is destroyed; OnDestroy
    // sees to that when a level is cut short.
    winSubscription_ = session.GameWinEvent.Subscribe([this] {
        ended_ = won_ = true;
        const GameModeManager* rules = watchedSession_ ? watchedSession_->gameModeManager() : nullptr;
        // Read inside the event, while the session that was won is still there to ask.
        stars_ = rules ? ToInt(rules->GetLevelState()) : 0;
        endTime_ = Now();
    });
    loseSubscription_ = session.GameLoseEvent.Subscribe([this] {
        // The same test keeps a loss reported after a win from moving the end time.
        if (ended_) return; // a second loss report
        ended_ = true;
        endTime_ = Now();
    });
    if (ConnectionManager* network = ConnectionManager::Instance()) {
        watchedNetwork_ = network;
        turnSubscription_ = network->FinishRotateEvent.Subscribe([this](Shape*, RotationType type) {
            // Only finished turns of the Normal kind are counted, so the number in the report can
            // differ from the taps made.
            if (type == RotationType::Normal) ++turns_;
        });
    }
}

void Autoplayer::StopWatching() {
    // Either object may have been destroyed with its scene, in which case there is nothing left to
    // unsubscribe from.
    if (GameManager* session = watchedSession_.get()) {
        session->GameWinEvent.Unsubscribe(winSubscription_);
        session->GameLoseEvent.Unsubscribe(loseSubscription_);
    }
    if (ConnectionManager* network = watchedNetwork_.get())
        network->FinishRotateEvent.Unsubscribe(turnSubscription_);
    // Clearing both references makes a second call do nothing, as when OnDestroy follows a level
    // that ended in the usual way.
    watchedSession_.Reset();
    watchedNetwork_.Reset();
}

// ---- the headless run ----

int RunAutoplay(engine::HeadlessRunner& runner, std::ostream& out, int levels, AutoplayWay way,
                float pauseBeforeTap) {
    engine::World& world = runner.GetWorld();
    // The window loop brings its own input; a headless world may have none yet.
    std::unique_ptr<engine::InputSystem> ownInput;
    // Owned by this function and declared before the player, so the input system is there for the
    // whole run and until after the player is destroyed.
    if (!engine::InputSystem::Current()) ownInput = std::make_unique<engine::InputSystem>(world);

    Autoplayer* player = Autoplayer::Create();
    // PlayLevels reads these settings as it runs, so they are in place before RunUntil steps the
    // world.
    player->levelsToPlay = levels;
    player->continueAfterLevel = levels > 1;
    player->way = way;
    player->pauseBeforeTap = pauseBeforeTap;
    player->LevelPlayed.Subscribe(
        [&out](const AutoplayReport& report) { out << report.Line() << std::endl; });

    const float frame = runner.FrameSeconds();
    // An upper limit for the run, in frames. If the two timeouts came to 100 seconds, two levels
    // at 60 frames a second would allow about 12000.
    const int maxFrames =
        static_cast<int>((Autoplayer::kStartTimeout + Autoplayer::kLevelTimeout) * levels / frame);
    // A weak reference, because the player could be destroyed during the run; the condition below
    // then ends it instead of reading a dead object.
    engine::Ref<Autoplayer> watched = player;
    runner.RunUntil([&watched] { return !watched || watched->Done(); }, maxFrames);
    const bool finished = watched && watched->Done();
    const bool allEnded = finished && watched->Failure().empty();
    if (!finished) engine::Log::Error("Autoplayer: the run did not finish");
    // Destroyed before returning because its LevelPlayed handler holds a reference to the caller's
    // stream, and so that its level subscriptions are removed.
    if (watched) engine::DestroyImmediate(watched->gameObject);
    // Success means that the levels were played to an end, won or lost; a lost level still gives
    // 0.
    return allEnded ? 0 : 1;
}

} // namespace rivulet::game
