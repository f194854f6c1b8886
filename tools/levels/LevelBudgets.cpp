/*
 * Works out the turn or water limit of a level, and judges a limit already chosen by the same
 * measures. The turn side needs only the fewest turns; the water side plays the board to its
 * answer at a quick and a slow pace and counts the spilt ticks. Both search upwards with the
 * game's own star rule, so a change to that rule moves the budgets with it. BudgetFor puts the
 * result into level features, and CheckBudget works it out again for comparison.
 */
#include "LevelBudgets.h"

#include "game/rules/GameModeManager.h"

#include <algorithm>

namespace rivulet::tools {

namespace {

using game::GameModesEnum;

// A budget this much looser than the rules give is no budget any more.
constexpr double kLoosestWater = 1.5;
// A floor for WaterBudget, which matters on levels so quick that both paces spill next to nothing.
constexpr int kFewestWaterTicks = 10;
// A first-time player looks the board over before the first tap, longer on a larger board.
constexpr double kLookSecondsPerCell = 0.5;

// Takes what is left of the budget, not what was spent, so callers subtract first.
bool ThreeStars(int left, int budget, GameModesEnum mode) {
    return game::GameModeManager::CalculateStars(left, budget, mode) == 3;
}

// The least budget that leaves three stars after `spent` of it is used.
int LeastThreeStarBudget(int spent, GameModesEnum mode) {
    // Starts at what was spent, since less would leave a negative rest, and at no less than 1 so
    // that the star rule is not asked about a budget of zero. The search has no upper limit: it
    // relies on the rule granting three stars once the share left is large enough.
    int budget = std::max(spent, 1);
    while (!ThreeStars(budget - spent, budget, mode))
        ++budget;
    return budget;
}

// A first-time player wins with a tenth of what they spill to spare, and at least one tick:
// the level is lost at the tick that finds the budget used up.
int FirstTimeWin(int spilt) {
    // The tenth is rounded up: 25 spilt ticks need 28 and 30 need 33. The floor of 1 matters when
    // nothing was spilt, where the division gives 0.
    return spilt + std::max(1, (spilt + 9) / 10);
}

} // namespace

int TurnMargin(int fewestTurns) {
    // A fifth of the fewest turns, rounded up, but at least 2: up to 10 turns the margin is 2, for
    // 12 it is 3 and for 30 it is 6.
    return std::max(2, (fewestTurns + 4) / 5);
}

int TurnBudget(int fewestTurns) {
    // Counts the margin as already spent: with 12 turns the search looks for three stars after 15.
    return LeastThreeStarBudget(fewestTurns + TurnMargin(fewestTurns), GameModesEnum::LimitedSteps);
}

// Two seconds of thought last as long as four ticks, so thinking time weighs far more than the tap
// and the turn.
puzzle::PlayPace ThreeStarPace() {
    return {
        .lookSeconds = 0.0, .thinkSeconds = 2.0, .tapSeconds = 0.05, .turnSeconds = 0.15, .tickSeconds = 0.5};
}

puzzle::PlayPace FirstTimePace(const puzzle::Board& board) {
    // Counts the full grid, whatever its cells hold: a board of 5 by 4 has 20 cells and is looked
    // at for 10 seconds, the length of 20 ticks.
    const double cells = static_cast<double>(board.Cols() * board.Rows());
    return {.lookSeconds = kLookSecondsPerCell * cells,
            .thinkSeconds = 5.0,
            .tapSeconds = 0.05,
            .turnSeconds = 0.15,
            .tickSeconds = 0.5};
}

int WaterBudget(const puzzle::Board& board, const std::vector<int>& answer) {
    const int thoughtful = puzzle::SimulatePlay(board, answer, ThreeStarPace()).spillTicks;
    const int firstTime = puzzle::SimulatePlay(board, answer, FirstTimePace(board)).spillTicks;
    // The largest of the three demands decides: if three stars need 28 ticks and a first-time win
    // needs 33, the budget is 33.
    return std::max({kFewestWaterTicks, LeastThreeStarBudget(thoughtful, GameModesEnum::LimitedWater),
                     FirstTimeWin(firstTime)});
}

game::LevelFeatures BudgetFor(GameModesEnum mode, const puzzle::Board& board, const std::vector<int>& answer,
                              int fewestTurns) {
    // Only the count of the chosen mode is filled in; in a mode without a budget both keep their
    // defaults.
    game::LevelFeatures features;
    features.GameMode = mode;
    if (mode == GameModesEnum::LimitedSteps) features.StepsNum = TurnBudget(fewestTurns);
    if (mode == GameModesEnum::LimitedWater) features.WaterNum = WaterBudget(board, answer);
    return features;
}

// Reports at most one problem, because the tests for each mode form a chain in which tightness
// comes before looseness. A mode without a budget gives an empty list.
std::vector<std::string> CheckBudget(const game::LevelFeatures& features, const puzzle::Board& board,
                                     const std::vector<int>& answer, int fewestTurns) {
    std::vector<std::string> problems;
    if (features.GameMode == GameModesEnum::LimitedSteps) {
        const int margin = TurnMargin(fewestTurns);
        const int fair = TurnBudget(fewestTurns);
        // Asks the star rule about the budget itself rather than comparing it with the fair one. A
        // budget may then exceed the fair one by up to the margin before it counts as loose.
        if (!ThreeStars(features.StepsNum - fewestTurns - margin, features.StepsNum, features.GameMode))
            problems.push_back("a turn budget of " + std::to_string(features.StepsNum) +
                               " leaves no three stars " + std::to_string(margin) +
                               " turns above the fewest (" + std::to_string(fewestTurns) + "); " +
                               std::to_string(fair) + " would");
        else if (features.StepsNum > fair + margin)
            problems.push_back("a turn budget of " + std::to_string(features.StepsNum) +
                               " is looser than it means anything to be; " + std::to_string(fair) +
                               " is fair");
    }
    if (features.GameMode == GameModesEnum::LimitedWater) {
        const int fair = WaterBudget(board, answer);
        // WaterBudget has already played both paces, but returns only the budget; they are played
        // again because the checks and messages need the spilt ticks.
        const int thoughtful = puzzle::SimulatePlay(board, answer, ThreeStarPace()).spillTicks;
        const int firstTime = puzzle::SimulatePlay(board, answer, FirstTimePace(board)).spillTicks;
        const std::string budget = "a water budget of " + std::to_string(features.WaterNum);
        // After this come the first-time win, where 30 spilt ticks refuse a budget of 32, and the
        // loose limit, which is cut to a whole number: a fair 33 allows 49 and names 50.
        if (!ThreeStars(features.WaterNum - thoughtful, features.WaterNum, features.GameMode))
            problems.push_back(
                budget + " leaves no three stars to a player who thinks 2 s before each turn (" +
                std::to_string(thoughtful) + " ticks spilt); " + std::to_string(fair) + " would");
        else if (features.WaterNum < FirstTimeWin(firstTime))
            problems.push_back(budget +
                               " leaves too little to a first-time player who looks first and thinks 5 s "
                               "before each turn (" +
                               std::to_string(firstTime) + " ticks spilt); " + std::to_string(fair) +
                               " would do");
        else if (features.WaterNum > static_cast<int>(fair * kLoosestWater))
            problems.push_back(budget + " is looser than it means anything to be; " + std::to_string(fair) +
                               " is fair");
    }
    return problems;
}

} // namespace rivulet::tools
