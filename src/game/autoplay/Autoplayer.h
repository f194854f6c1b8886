#pragma once
// Plays levels by their solution records, the way a player would: it taps every piece whose
// orientation differs from the solution's (through the real pointer path: the main camera's
// ray and the piece's collider) until its open sides match, nearest the source first, then
// waits for the level to end and reports it. Playing by hints instead, it asks the board for
// the next piece to turn, taps it once, and asks again, as a player following the hint would.
// Playing by keys, it turns the same pieces with key presses alone, as a player at the
// keyboard would: the arrows bring the focus to each piece, Enter turns it, and between levels
// Enter on continue (and Escape on a house card). Used by the headless command line and the
// smoke tests that play every shipped level.
//
// It lives on an object that survives scene changes, so it can play one level after another
// by tapping continue on the end-of-level dialog, closing a house card that comes up
// between the levels the way a player closes it.
//
// Sections: the report, the player, the headless run.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "game/core/Enums.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace rivulet::engine {
class HeadlessRunner;
}

namespace rivulet::game {

class AbstractShape;
class ConnectionManager;
class FocusScope;
class GameManager;

// How the player plays.
enum class AutoplayWay {
    Solution, // taps every piece that stands wrong by the solution record
    Hints,    // asks for the hint and taps the piece it points at
    Keys,     // the solution again, with key presses alone
};

// ---- the report ----

struct AutoplayReport {
    std::string level; // "Level_0_0"
    bool won = false;
    GameModesEnum mode = GameModesEnum::Simple;
    int stars = 0;        // the level state a win earned (0 in Simple); 0 after a loss
    int turns = 0;        // the player's turns that finished, undos not counted
    float seconds = 0.0f; // game time from the start of play to the level's end

    // "Level_0_0 won mode=LimitedSteps stars=3 turns=4 seconds=6.2" ("lost" for a loss).
    std::string Line() const;
};

// ---- the player ----

class Autoplayer : public engine::Behaviour {
public:
    // Game time a level may take from the start of play before the player gives up.
    static constexpr float kLevelTimeout = 240.0f;
    // Game time to wait for a level to become playable, and for a tapped piece to turn.
    static constexpr float kStartTimeout = 60.0f;
    static constexpr float kTurnTimeout = 3.0f;
    // Taps that bring any piece back to where it started.
    static constexpr int kTapsPerPiece = 4;
    // The end-of-level dialog's button that the player chooses between levels.
    static constexpr const char* kContinueButtonName = "Continue";

    // Makes a player on an object of its own that survives scene changes.
    static Autoplayer* Create();

    // Levels to play before the player is done.
    int levelsToPlay = 1;
    // After each level but the last, tap continue on the end-of-level dialog.
    bool continueAfterLevel = false;
    // Game time the player takes before each tap, as a person thinking would; 0 taps as soon
    // as the last turn has ended. Budgets are tuned against a thoughtful pace.
    float pauseBeforeTap = 0.0f;
    AutoplayWay way = AutoplayWay::Solution;
    // Key presses a focus may take to reach its target before the player gives up.
    static constexpr int kMostKeysPerFocus = 400;

    // Raised for each level that ended, won or lost, in the order played.
    engine::Event<const AutoplayReport&> LevelPlayed;
    std::vector<AutoplayReport> reports;

    // Every level played, or the player gave up.
    bool Done() const { return done_; }
    // Why the player gave up; empty while it plays or when every level ended.
    const std::string& Failure() const { return failure_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PlayLevels();
    // Routines hold what they work on weakly: a scene change may take it away mid-way.
    engine::Routine PlayLevel(engine::Ref<GameManager> session);
    engine::Routine TurnToSolution(engine::Ref<AbstractShape> piece, int quarter);
    engine::Routine FollowHints(engine::Ref<GameManager> session);
    engine::Routine TapPiece(engine::Ref<AbstractShape> piece);
    engine::Routine Tap(glm::vec2 pixel);
    engine::Routine ChooseContinue(engine::Ref<GameManager> session);
    // Keys: one press (handled in the frame that follows), the focus brought to a target,
    // a piece turned into place, and continue chosen on the dialog.
    engine::Routine PressKey(engine::InputSystem::KeyPress press);
    engine::Routine PressBack();
    engine::Routine FocusByKeys(engine::Ref<FocusScope> scope, engine::Ref<engine::GameObject> target);
    engine::Routine TurnToSolutionByKeys(engine::Ref<AbstractShape> piece, int quarter);
    engine::Routine ChooseContinueByKeys(engine::Ref<GameManager> session);
    bool NewLevelPlaying() const;
    void Fail(std::string why);
    void WatchLevelEnd(GameManager& session);
    void StopWatching();

    uint64_t lastSession_ = 0; // the session controller of the level played last
    bool done_ = false;
    std::string failure_;

    // What the level being played has reported so far.
    bool ended_ = false;
    bool won_ = false;
    int stars_ = 0;
    int turns_ = 0;
    double endTime_ = 0;
    engine::Ref<GameManager> watchedSession_;
    engine::Ref<ConnectionManager> watchedNetwork_;
    uint64_t winSubscription_ = 0;
    uint64_t loseSubscription_ = 0;
    uint64_t turnSubscription_ = 0;
};

// ---- the headless run ----

// Plays `levels` levels in the world `runner` steps (the caller has opened the game or the
// level scene), writing each report's line to `out` as the level ends. With more than one
// level it continues from each to the next; it plays `way`, and thinks `pauseBeforeTap`
// seconds of game time before every tap (or Enter).
// Returns 0 when every level ended, won or lost, and 1 when the player gave up (the reason
// goes to the log).
int RunAutoplay(engine::HeadlessRunner& runner, std::ostream& out, int levels = 1,
                AutoplayWay way = AutoplayWay::Solution, float pauseBeforeTap = 0.0f);

} // namespace rivulet::game
