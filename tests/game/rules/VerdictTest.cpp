/*
 * Feeds two tables of hand-made inputs to Judge and StarsEarned and compares the answers, with no
 * scene or world built. A verdict row sets just the PlayMoment fields that matter to it and leaves
 * the others at their defaults, so the table shows how Simple, LimitedSteps and LimitedWater weigh
 * the same flags differently. Both loops use EXPECT rather than ASSERT, so a failing row does not
 * hide the rows after it.
 */
#include "game/rules/Verdict.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using enum GameModesEnum;

struct VerdictCase {
    const char* what;
    PlayMoment moment;
    Verdict verdict;
};

// Each row changes one thing from a nearby row, so a rule that looks at the wrong flag
// fails a named case.
TEST(Verdict, EachModeDecidesFromTheMoment) {
    // The initializers have to name the fields in PlayMoment's declaration order, or the table
    // does not compile. The rows pin the order of the checks as well as the flags: with no budget
    // left, a reached outlet is still Won in both limited modes, so the win is decided before the
    // loss. In LimitedSteps a running fill delays the win only when a tee is on the board, and at
    // turnsLeft 0 it also holds back the loss.
    const VerdictCase cases[] = {
        {"simple: outlet, nothing filling", {.mode = Simple, .outletReached = true}, Verdict::Won},
        {"simple: outlet during its own fill",
         {.mode = Simple, .outletReached = true, .filling = true},
         Verdict::Playing},
        {"simple: spilling does not matter",
         {.mode = Simple, .outletReached = true, .spilling = true},
         Verdict::Won},
        {"simple: never lost", {.mode = Simple, .turnsLeft = -3, .waterLeft = -3}, Verdict::Playing},

        {"steps: outlet, no spill, no tee, still filling",
         {.mode = LimitedSteps, .turnsLeft = 2, .outletReached = true, .filling = true},
         Verdict::Won},
        {"steps: outlet but spilling",
         {.mode = LimitedSteps, .turnsLeft = 2, .outletReached = true, .spilling = true},
         Verdict::Playing},
        {"steps: tee, still filling",
         {.mode = LimitedSteps, .turnsLeft = 2, .outletReached = true, .filling = true, .teeOnBoard = true},
         Verdict::Playing},
        {"steps: tee, fills over",
         {.mode = LimitedSteps, .turnsLeft = 2, .outletReached = true, .teeOnBoard = true},
         Verdict::Won},
        {"steps: last turn used, water on its way",
         {.mode = LimitedSteps, .turnsLeft = 0, .filling = true},
         Verdict::Playing},
        {"steps: turns used up, nothing filling", {.mode = LimitedSteps, .turnsLeft = 0}, Verdict::Lost},
        {"steps: turns past the budget", {.mode = LimitedSteps, .turnsLeft = -1}, Verdict::Lost},
        {"steps: a win with no turns left is still a win",
         {.mode = LimitedSteps, .turnsLeft = 0, .outletReached = true},
         Verdict::Won},
        {"steps: turns left, no outlet", {.mode = LimitedSteps, .turnsLeft = 1}, Verdict::Playing},

        {"water: outlet, nothing spills or fills",
         {.mode = LimitedWater, .waterLeft = 3, .outletReached = true},
         Verdict::Won},
        {"water: outlet while filling",
         {.mode = LimitedWater, .waterLeft = 3, .outletReached = true, .filling = true},
         Verdict::Playing},
        {"water: outlet while spilling",
         {.mode = LimitedWater, .waterLeft = 3, .outletReached = true, .spilling = true},
         Verdict::Playing},
        {"water: budget spent", {.mode = LimitedWater, .waterLeft = 0, .spilling = true}, Verdict::Lost},
        {"water: a win at the tick that spends the last unit",
         {.mode = LimitedWater, .waterLeft = 0, .outletReached = true},
         Verdict::Won},
        {"water: budget left, no outlet",
         {.mode = LimitedWater, .waterLeft = 1, .spilling = true},
         Verdict::Playing},
    };
    for (const VerdictCase& c : cases)
        EXPECT_EQ(Judge(c.moment), c.verdict) << c.what;
}

TEST(Verdict, StarsFollowTheModesBudgetLeft) {
    struct StarsCase {
        GameModesEnum mode;
        int turnsLeft, waterLeft, waterMax;
        LevelStateEnum state;
    };
    // Simple gives Passed whatever the budgets. LimitedSteps goes by the turns left: 7 earns three
    // stars, 6 down to 4 two, and 3 or fewer one. LimitedWater goes by the share of waterMax: 4 of
    // 10 earns three, 3 or 2 of 10 two, 1 of 10 one. Overspent budgets still earn one star, and so
    // does a waterMax of 0, where there is no share to work out.
    const StarsCase cases[] = {
        {Simple, 9, 9, 10, LevelStateEnum::Passed},
        {LimitedSteps, 7, 0, 1, LevelStateEnum::ThreeStars},
        {LimitedSteps, 6, 0, 1, LevelStateEnum::TwoStars},
        {LimitedSteps, 4, 0, 1, LevelStateEnum::TwoStars},
        {LimitedSteps, 3, 0, 1, LevelStateEnum::OneStar},
        {LimitedSteps, -2, 0, 1, LevelStateEnum::OneStar},
        {LimitedWater, 0, 4, 10, LevelStateEnum::ThreeStars},
        {LimitedWater, 0, 3, 10, LevelStateEnum::TwoStars},
        {LimitedWater, 0, 2, 10, LevelStateEnum::TwoStars},
        {LimitedWater, 0, 1, 10, LevelStateEnum::OneStar},
        {LimitedWater, 0, -1, 10, LevelStateEnum::OneStar},
        {LimitedWater, 0, 0, 0, LevelStateEnum::OneStar},
    };
    for (const StarsCase& c : cases)
        EXPECT_EQ(StarsEarned(c.mode, c.turnsLeft, c.waterLeft, c.waterMax), c.state)
            << static_cast<int>(c.mode) << " turns " << c.turnsLeft << " water " << c.waterLeft << "/"
            << c.waterMax;
}

} // namespace
} // namespace rivulet::game
