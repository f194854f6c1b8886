/*
 * Checks the turn and water budgets against the game's own star rule instead of against fixed
 * numbers, so a change to that rule moves both sides together. Turn budgets are tried on bare turn
 * counts, while water budgets need a drawn board and its answer, which are played at two paces to
 * count spilt ticks. The last test feeds budgets derived from the sound ones back through
 * CheckBudget and looks for the matching complaint.
 */
#include "levels/LevelBudgets.h"

#include "game/puzzle/LevelDraw.h"
#include "game/rules/GameModeManager.h"

#include <gtest/gtest.h>

namespace rivulet::tools {
namespace {

using game::GameModeManager;
using game::GameModesEnum;

// The counts cover both halves of the margin rule: 1 and 5 get the floor of 2, while 12 gets 3 and
// 30 gets 6.
TEST(LevelBudgets, ATurnBudgetLeavesThreeStarsAMarginAboveTheFewest) {
    for (int fewest : {1, 5, 12, 30}) {
        SCOPED_TRACE(fewest);
        const int budget = TurnBudget(fewest);
        const int margin = TurnMargin(fewest);
        EXPECT_GE(margin, 2);
        EXPECT_EQ(
            GameModeManager::CalculateStars(budget - fewest - margin, budget, GameModesEnum::LimitedSteps),
            3);
        // The budget stays the same here and one more turn is spent, which must already cost the
        // third star.
        EXPECT_LT(GameModeManager::CalculateStars(budget - fewest - margin - 1, budget,
                                                  GameModesEnum::LimitedSteps),
                  3)
            << "the least such budget";
    }
}

struct WaterLevel {
    puzzle::Board board;
    std::vector<int> answer;
};

// A failed draw is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with an empty level.
WaterLevel DrawWaterLevel() {
    puzzle::LevelTargets targets;
    targets.board.cols = 5;
    targets.board.rows = 4;
    targets.fewestTurns = 8;
    targets.mostTurns = 14;
    const std::optional<puzzle::DrawnLevel> drawn = puzzle::DrawLevel(targets, 2);
    EXPECT_TRUE(drawn);
    return drawn ? WaterLevel{drawn->board, drawn->answer.quarters} : WaterLevel{};
}

TEST(LevelBudgets, AWaterBudgetLeavesThreeStarsToAThoughtfulPlayerAndAWinToANewOne) {
    const WaterLevel level = DrawWaterLevel();
    const int budget = WaterBudget(level.board, level.answer);
    const int thoughtful = puzzle::SimulatePlay(level.board, level.answer, ThreeStarPace()).spillTicks;
    const int firstTime =
        puzzle::SimulatePlay(level.board, level.answer, FirstTimePace(level.board)).spillTicks;
    EXPECT_GT(firstTime, thoughtful);
    EXPECT_EQ(GameModeManager::CalculateStars(budget - thoughtful, budget, GameModesEnum::LimitedWater), 3);
    // Strictly greater, because the level is lost once the budget is used up: 30 ticks spilt ask
    // for at least 33.
    EXPECT_GT(budget, firstTime) << "still a win, with water to spare";
}

TEST(LevelBudgets, BudgetsTooTightOrTooLooseAreNamed) {
    const WaterLevel level = DrawWaterLevel();
    // The turn cases depend on this count alone, not on the board: 10 turns have a margin of 2, so
    // their budget is at least 12.
    const int fewest = 10;
    const int water = WaterBudget(level.board, level.answer);
    struct Case {
        GameModesEnum mode;
        int budget;
        std::string problem; // empty: sound
    };
    for (const Case& c :
         {Case{GameModesEnum::LimitedSteps, TurnBudget(fewest), ""},
          Case{GameModesEnum::LimitedSteps, TurnBudget(fewest) - 1, "leaves no three stars"},
          Case{GameModesEnum::LimitedSteps, 3 * TurnBudget(fewest), "looser than"},
          Case{GameModesEnum::LimitedWater, water, ""},
          Case{GameModesEnum::LimitedWater, water / 2, "leaves no three stars"},
          Case{GameModesEnum::LimitedWater, 2 * water, "looser than"}, Case{GameModesEnum::Simple, 0, ""}}) {
        game::LevelFeatures features;
        features.GameMode = c.mode;
        (c.mode == GameModesEnum::LimitedSteps ? features.StepsNum : features.WaterNum) = c.budget;
        // CheckBudget reads only the count that belongs to the mode, so the simple mode passes
        // with 0.
        const std::vector<std::string> problems = CheckBudget(features, level.board, level.answer, fewest);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " with " << c.budget);
        if (c.problem.empty()) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // The checks for a mode exclude one another, so a bad budget yields a single problem;
            // stopping here also protects the index below.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
    const game::LevelFeatures made =
        BudgetFor(GameModesEnum::LimitedWater, level.board, level.answer, fewest);
    EXPECT_EQ(made.WaterNum, water);
    EXPECT_EQ(made.StepsNum, 0);
}

} // namespace
} // namespace rivulet::tools
