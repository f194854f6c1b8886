/*
 * Checks when a behaviour's coroutines run relative to its Update, and what ends them. Stepper's
 * routines and its Update write to one log, so the order of entries shows the order of execution.
 * The fixture runs one step and empties the log, so each test begins with a behaviour that has
 * already started. StartRoutine runs a routine up to its first wait, and later world steps resume
 * it.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using ::testing::ElementsAre;

namespace {

class Stepper : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Steps() {
        log.push_back("step1");
        co_await NextFrame{};
        log.push_back("step2");
        co_await Seconds{0.1f};
        log.push_back("step3");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Waiter() {
        // The condition captures this, so it may only be checked while the stepper exists.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag-seen");
    }
    Routine Forever() {
        // Never finishes by itself; the tests end it by handle, by deactivation and by destroying
        // the owner.
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }

protected:
    void Update() override { log.push_back("update"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        stepper = GameObject::Create("o")->AddComponent<Stepper>();
        world.Step(0.05f); // Start
        stepper->log.clear();
    }
    World world;
    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndLaterStepsResumeAfterUpdate) {
    stepper->StartRoutine(stepper->Steps());
    EXPECT_THAT(stepper->log, ElementsAre("step1"));
    world.Step(0.05f);
    EXPECT_THAT(stepper->log, ElementsAre("step1", "update", "step2"));
}

TEST_F(RoutineTest, SecondsAccumulateFrameTime) {
    stepper->StartRoutine(stepper->Steps());
    world.Step(0.05f); // step2, then the 0.1 s wait begins
    stepper->log.clear();
    world.Step(0.05f);
    // The wait has gathered 0.05 of 0.1 s here; the next step brings it to 0.1 and step3 runs.
    EXPECT_THAT(stepper->log, ElementsAre("update"));
    world.Step(0.05f);
    EXPECT_THAT(stepper->log, ElementsAre("update", "update", "step3"));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideTheParentStep) {
    stepper->StartRoutine(stepper->Parent());
    EXPECT_THAT(stepper->log, ElementsAre("parent-start", "child-start"));
    world.Step(0.05f);
    EXPECT_THAT(stepper->log,
                ElementsAre("parent-start", "child-start", "update", "child-end", "parent-end"));
}

TEST_F(RoutineTest, StopByHandleAndOnDeactivation) {
    RoutineHandle handle = stepper->StartRoutine(stepper->Forever());
    world.Step(0.05f);
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    world.Step(0.05f);
    // One tick on starting and one in the first step. After Stop the Update goes on but no third
    // tick comes.
    EXPECT_THAT(stepper->log, ElementsAre("tick", "update", "tick", "update"));

    stepper->log.clear();
    RoutineHandle second = stepper->StartRoutine(stepper->Forever());
    stepper->gameObject->SetActive(false);
    EXPECT_FALSE(second.IsRunning());
    world.Step(0.05f);
    EXPECT_THAT(stepper->log, ElementsAre("tick"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAndTimeScaleZeroFreezesSeconds) {
    stepper->StartRoutine(stepper->Waiter());
    world.Step(0.05f);
    // Set between steps, so the next check, which comes after Update, is the first to see it.
    stepper->flag = true;
    world.Step(0.05f);
    EXPECT_THAT(stepper->log, ElementsAre("update", "update", "flag-seen"));

    stepper->log.clear();
    world.time.timeScale = 0;
    stepper->StartRoutine(stepper->Steps());
    // If unscaled time counted, the four steps after the first would give 0.2 s, twice the 0.1 s
    // wait.
    for (int i = 0; i < 5; ++i)
        world.Step(0.05f);
    EXPECT_EQ(std::count(stepper->log.begin(), stepper->log.end(), "step3"), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerReleasesItsRoutines) {
    RoutineHandle handle = stepper->StartRoutine(stepper->Forever());
    Destroy(stepper->gameObject);
    world.Step(0.05f);
    EXPECT_FALSE(handle.IsRunning());
    // Goes further than IsRunning: the world must hold no routine at all once the owner is gone.
    EXPECT_EQ(world.Routines().Count(), 0);
}

} // namespace
