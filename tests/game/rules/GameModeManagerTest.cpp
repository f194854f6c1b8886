// The rules' arithmetic and timing, driven by the network's events by hand.

#include "game/rules/RulesBench.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using rivulet::testing::RulesBench;
namespace rt = rivulet::testing;
using ::testing::ElementsAre;

namespace {

// ---- turns ----

TEST(StepsRules, TurnsLeftGradeTheWin) {
    // A run of play on a budget of ten: how many turns are made, how many that leaves, and the
    // grade a win would earn then.
    struct Case {
        int turns;
        int left;
        LevelStateEnum state;
    };
    // The first two rows sit on either side of a grade boundary: 3 turns leave 7, still three
    // stars, while a fourth leaves 6 and drops to two.
    for (const Case& c : {Case{3, 7, LevelStateEnum::ThreeStars}, Case{4, 6, LevelStateEnum::TwoStars},
                          Case{7, 3, LevelStateEnum::OneStar}}) {
        // Each case gets a bench of its own, so turns from one case don't eat into the next one's
        // budget.
        RulesBench bench(rt::Steps(10));
        bench.Play();
        for (int i = 0; i < c.turns; ++i)
            bench.Turn();
        EXPECT_EQ(bench.rules->StepsCountdown, c.left) << c.turns << " turns";
        EXPECT_EQ(bench.rules->GetLevelState(), c.state) << c.turns << " turns";
    }
}

TEST(StepsRules, UndoGivesTheTurnBackWithItsTick) {
    RulesBench bench(rt::Steps(10));
    bench.Play();
    bench.Turn();
    bench.Turn();
    bench.Undo();
    EXPECT_EQ(bench.rules->StepsCountdown, 9);
    // An undo raises the same event as a turn, with the count going up, so a display that listens
    // for ticks needs no separate undo path.
    EXPECT_THAT(bench.log, ElementsAre("steps 10/9", "steps 10/8", "steps 10/9"));
}

TEST(StepsRules, WaterOnItsWayAfterTheLastTurnCanStillWin) {
    RulesBench bench(rt::Steps(2));
    bench.Play();
    // The fill is set running before the turns are spent, so no frame sees zero turns together
    // with still water, which would be a loss.
    bench.SetFills(1);
    bench.Turn();
    bench.Turn();
    bench.test.Step(20);
    EXPECT_EQ(bench.Count("lose"), 0) << "no loss while a channel fills";

    // The outlet is reached with one fill still counted. Without a tee the win doesn't wait for
    // it, so two frames are enough.
    bench.ReachExit();
    bench.test.Step(2);
    EXPECT_EQ(bench.Count("win 1"), 1);
    // Now no turns are left and nothing fills, which is the condition for a loss. It stays silent
    // because the check stopped when it raised the win.
    bench.SetFills(0);
    bench.test.Step(5);
    EXPECT_EQ(bench.Count("lose"), 0);
    EXPECT_EQ(bench.Count("win 1"), 1) << "the checker ends with the win";
}

TEST(StepsRules, TurnsUsedUpAreLostOnceTheFillsEnd) {
    RulesBench bench(rt::Steps(1));
    bench.Play();
    bench.SetFills(1);
    bench.Turn();
    bench.test.Step(10);
    EXPECT_EQ(bench.Count("lose"), 0);
    // With the budget already at 0, the running fill was all that held the loss back. Ending it
    // brings the verdict within two frames.
    bench.SetFills(0);
    bench.test.Step(2);
    EXPECT_EQ(bench.Count("lose"), 1);
    bench.test.Step(10);
    EXPECT_EQ(bench.Count("lose"), 1) << "the checker ends with the loss";
}

TEST(StepsRules, OnATeeBoardTheWinWaitsForTheFills) {
    RulesBench bench(rt::Steps(10));
    // With a tee on the board, the outlet alone no longer decides: the win also needs the fills
    // ended and no waterfall running.
    bench.network->SetHasTeeArcway(true);
    bench.Play();
    bench.SetFills(1); // the tee's third end is still filling
    bench.ReachExit();
    bench.test.Step(10);
    EXPECT_EQ(bench.Count("win 1"), 0);

    // No frame runs between these two calls, so the check can't catch a moment with the fills over
    // and no waterfall, which would be a win.
    bench.WaterfallOn(); // that end spills
    bench.SetFills(0);
    bench.test.Step(10);
    EXPECT_EQ(bench.Count("win 1"), 0);
    EXPECT_EQ(bench.Count("lose"), 0) << "turns remain, play goes on";

    // The outlet was reported once, well before this, and isn't raised again: the rules have to
    // remember it until the last waterfall stops.
    bench.WaterfallOff(); // a turn closed it
    bench.test.Step(2);
    EXPECT_EQ(bench.Count("win 1"), 1);
}

TEST(StepsRules, WithoutATeeTheWinComesWhileChannelsStillFill) {
    RulesBench bench(rt::Steps(10));
    bench.Play();
    bench.SetFills(3);
    bench.ReachExit();
    bench.test.Step(2);
    EXPECT_EQ(bench.Count("win 1"), 1);
}

// ---- water ----

TEST(WaterRules, SpillingTimeCostsTheSameWhateverTheNumberOfWaterfalls) {
    for (int waterfalls : {1, 3}) {
        RulesBench bench(rt::Water(10));
        bench.Play();
        bench.WaterfallOn(waterfalls);
        // One unit goes per half second, the first after 0.5 s: ticks at 0.5, 1.0, 1.5 and 2.0
        // take 10 down to 6. The extra 0.1 s keeps the last tick off the edge of the step.
        bench.test.StepSeconds(2.1f);
        // The rules count running waterfalls, so three starts need three stops before the spending
        // ends. The two seconds that follow then cost nothing.
        bench.WaterfallOff(waterfalls);
        bench.test.StepSeconds(2.0f);
        EXPECT_EQ(bench.rules->WaterCountdown, 6) << waterfalls << " waterfalls";
        EXPECT_THAT(bench.log, ElementsAre("water 10/9", "water 10/8", "water 10/7", "water 10/6"));
    }
}

TEST(WaterRules, TheWinIsNoticedAtTheNextTick) {
    RulesBench bench(rt::Water(10));
    bench.Play();
    bench.WaterfallOn();
    bench.test.StepSeconds(0.7f); // one tick charged
    bench.ReachExit();
    // Stopping the waterfall before the tick at 1.0 s means that tick charges nothing. It still
    // runs and finds the outlet reached, so the win comes with 9 units left.
    bench.WaterfallOff();
    bench.test.StepSeconds(0.25f); // 0.95 s
    EXPECT_EQ(bench.Count("win 2"), 0);
    bench.test.StepSeconds(0.1f); // past 1.0 s
    EXPECT_EQ(bench.Count("win 2"), 1);
    EXPECT_EQ(bench.rules->GetLevelState(), LevelStateEnum::ThreeStars); // 9 of 10 left
    bench.test.StepSeconds(2.0f);
    EXPECT_EQ(bench.Count("win 2"), 1) << "the timer stops with the win";
}

TEST(WaterRules, TheLastUnitSpentLosesAndDrainsOnce) {
    RulesBench bench(rt::Water(2));
    bench.Play();
    bench.WaterfallOn();
    // Covers the ticks at 0.5 s and 1.0 s, exactly the two units there are.
    bench.test.StepSeconds(1.05f);
    EXPECT_EQ(bench.rules->WaterCountdown, 0);
    EXPECT_THAT(bench.log, ElementsAre("water 2/1", "water 2/0", "lose"));
    bench.test.StepSeconds(2.0f);
    EXPECT_EQ(bench.Count("lose"), 1) << "the timer ends with the loss";

    // A waterfall starting with nothing left reports the loss again and is not counted.
    const int before = bench.rules->waterMultiplier;
    bench.WaterfallOn();
    EXPECT_EQ(bench.Count("lose"), 2);
    EXPECT_EQ(bench.rules->waterMultiplier, before);
}

TEST(WaterRules, AnUncountedWaterfallNeverDrivesTheCountBelowZero) {
    // A level with no water to spend: its first waterfall is a loss and is not counted, so
    // its stop must not leave the count at -1, which would hide the next spill after a restart.
    RulesBench bench(rt::Water(0));
    bench.Play();
    bench.WaterfallOn();
    bench.WaterfallOff();
    EXPECT_EQ(bench.rules->waterMultiplier, 0);
    bench.rules->OnRestart();
    // The level's own budget is 0, so units are put in by hand. Otherwise the next waterfall would
    // be another uncounted loss and the count would prove nothing.
    bench.rules->WaterCountdown = 5;
    bench.WaterfallOn();
    EXPECT_EQ(bench.rules->waterMultiplier, 1);
}

TEST(WaterRules, ShareLeftGradesTheWinWithTheBoundariesReachingTheHigherGrade) {
    struct Case {
        int left;
        int max;
        int stars;
    };
    // Two fifths left earns three stars (4 of 10, 2 of 5) and one fifth earns two (2 of 10, 1 of
    // 5). An overdrawn count and a budget of 0 both fall to one star, the latter without dividing
    // by zero.
    for (const Case& c : {Case{4, 10, 3}, Case{3, 10, 2}, Case{2, 10, 2}, Case{1, 10, 1}, Case{0, 10, 1},
                          Case{-1, 10, 1}, Case{2, 5, 3}, Case{1, 5, 2}, Case{0, 0, 1}}) {
        EXPECT_EQ(GameModeManager::CalculateStars(c.left, c.max, GameModesEnum::LimitedWater), c.stars)
            << c.left << " of " << c.max;
        RulesBench bench(rt::Water(c.max));
        bench.rules->WaterCountdown = c.left;
        // The same numbers must grade alike through the static function and through the live
        // rules, whose state converts to the star count.
        EXPECT_EQ(static_cast<int>(bench.rules->GetLevelState()), c.stars) << c.left << " of " << c.max;
    }
}

// ---- simple ----

TEST(SimpleRules, TheOutletReachedWithNothingFillingWinsAtOnceWithoutStars) {
    RulesBench bench(rt::Simple());
    bench.Play();
    // No frame is stepped after this: with nothing filling, the win is raised inside the event
    // itself.
    bench.ReachExit();
    EXPECT_THAT(bench.log, ElementsAre("win 0"));
    EXPECT_EQ(bench.rules->GetLevelState(), LevelStateEnum::Passed);
}

TEST(SimpleRules, TheOutletReachedDuringItsOwnFillWinsWhenTheFillsEnd) {
    RulesBench bench(rt::Simple());
    bench.Play();
    // Must come before the outlet is reached, or the rules would find nothing filling and win on
    // the spot.
    bench.SetFills(1);
    bench.ReachExit();
    bench.test.Step(10);
    EXPECT_TRUE(bench.log.empty());
    bench.SetFills(0);
    bench.test.Step(1);
    EXPECT_THAT(bench.log, ElementsAre("win 0"));

    bench.ReachExit(); // a second outlet filling later
    bench.test.Step(5);
    EXPECT_THAT(bench.log, ElementsAre("win 0")) << "one win per play";
}

TEST(SimpleRules, AnOutletLostBeforeTheFillsEndIsNoWin) {
    RulesBench bench(rt::Simple());
    bench.Play();
    bench.SetFills(1);
    bench.ReachExit();
    // Losing the outlet withdraws the pending win, so the end of the fills finds nothing to
    // report.
    bench.LoseExit();
    bench.SetFills(0);
    bench.test.Step(5);
    EXPECT_TRUE(bench.log.empty());
}

// ---- queries and restart ----

TEST(RulesQueries, StarsAndTicksOnExplicitNumbers) {
    struct Steps {
        int left;
        int stars;
    };
    for (const Steps& c :
         {Steps{9, 3}, Steps{7, 3}, Steps{6, 2}, Steps{4, 2}, Steps{3, 1}, Steps{0, 1}, Steps{-2, 1}})
        EXPECT_EQ(GameModeManager::CalculateStars(c.left, 10, GameModesEnum::LimitedSteps), c.stars)
            << c.left;
    EXPECT_EQ(GameModeManager::CalculateStars(5, 10, GameModesEnum::Simple), 1);

    struct Ticks {
        LevelFeatures features;
        int countdown;
        int ticks;
    };
    // Ticks are the percentage of the budget spent, cut toward zero: 1 of 3 left is 2/3, so 66,
    // and 7 of 6 left is -1/6, so -16. An overdrawn budget passes 100, and a budget of 0 gives 0.
    for (const Ticks& c :
         {Ticks{rt::Steps(3), 1, 66}, Ticks{rt::Steps(3), 2, 33}, Ticks{rt::Steps(3), -1, 133},
          Ticks{rt::Water(7), 0, 100}, Ticks{rt::Water(6), 7, -16}, Ticks{rt::Water(0), 0, 0}}) {
        RulesBench bench(c.features);
        (c.features.GameMode == GameModesEnum::LimitedSteps ? bench.rules->StepsCountdown
                                                            : bench.rules->WaterCountdown) = c.countdown;
        EXPECT_EQ(bench.rules->GetTicks(), c.ticks) << c.countdown;
    }
}

TEST(RulesQueries, GetMaxIsTheBudgetLeft) {
    {
        RulesBench steps(rt::Steps(10));
        steps.Play();
        steps.Turn();
        // Despite its name this follows the countdown: 10 turns less the one made.
        EXPECT_EQ(steps.rules->GetMax(), 9);
    }
    RulesBench water(rt::Water(20));
    EXPECT_EQ(water.rules->GetMax(), 20);
}

TEST(RulesRestart, ShowsTheFullBudgetAndForgetsTheOutlet) {
    RulesBench bench(rt::Steps(10));
    bench.Play();
    bench.Turn();
    bench.Turn();
    bench.SetFills(1);
    // The tee and the running fill hold the win back, so the outlet is still remembered, with no
    // verdict given, when the restart comes.
    bench.network->SetHasTeeArcway(true);
    bench.ReachExit();
    bench.test.Step(2);
    bench.log.clear();

    bench.rules->OnRestart();
    EXPECT_THAT(bench.log, ElementsAre("steps 10/10"));
    EXPECT_EQ(bench.rules->StepsCountdown, 10);
    EXPECT_FALSE(bench.rules->exitFound);
}

TEST(RulesRestart, APlayAfterAnEndedOneChecksAgain) {
    RulesBench bench(rt::Steps(1));
    bench.Play();
    bench.Turn();
    bench.test.Step(2);
    ASSERT_EQ(bench.Count("lose"), 1);

    bench.rules->OnRestart();
    bench.Play();
    bench.ReachExit();
    bench.test.Step(2);
    EXPECT_EQ(bench.Count("win 1"), 1);
    // The second play used no turn, so 1 of 1 is left, yet that is one star. Turns are not graded
    // by the share left, as water is.
    EXPECT_EQ(bench.rules->GetLevelState(), LevelStateEnum::OneStar);
}

} // namespace
