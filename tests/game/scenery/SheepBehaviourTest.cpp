// The sheep: how long they walk and stand, how a sheep that never walks keeps turning, the
// half turn back into the pasture (checked every frame, so a sheep that ends up facing out
// again is turned again), and that they turn about the up axis only. Every sheep draws from
// a seeded generator.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/scenery/Pasture.h"
#include "game/scenery/SheepBehaviour.h"
#include "game/scenes/SheepTemplate.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace rivulet;
using namespace rivulet::game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SheepTest : public ::testing::Test {
protected:
    SheepTest() : test(kFrame) {}

    // A sheep in a pasture of half sides `half`, at `at` facing `heading` degrees.
    SheepBehaviour& Sheep(uint64_t seed, glm::vec3 at = glm::vec3(0.0f), float heading = 0.0f,
                          glm::vec2 half = glm::vec2(50.0f)) {
        engine::GameObject* field = engine::GameObject::Create("Pasture");
        field->AddComponent<Pasture>()->halfSize = half;
        engine::GameObject* sheep = SheepTemplate::Place(&field->transform, at, heading);
        auto* behaviour = sheep->GetComponent<SheepBehaviour>();
        behaviour->random.Seed(seed);
        return *behaviour;
    }

    // The heading about the up axis, in degrees, unwrapped from frame to frame.
    struct Track {
        std::vector<std::string> states;
        std::vector<float> headings;
    };
    Track Follow(const SheepBehaviour& sheep, float seconds) {
        Track track;
        float previous = Heading(sheep);
        float unwrapped = previous;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            test.Step();
            const float now = Heading(sheep);
            float step = now - previous;
            if (step > 180.0f) step -= 360.0f;
            if (step < -180.0f) step += 360.0f;
            unwrapped += step;
            previous = now;
            track.states.push_back(sheep.animator->CurrentState());
            track.headings.push_back(unwrapped);
            EXPECT_NEAR(sheep.transform->Up().y, 1.0f, 1e-4f) << "turns about the up axis only";
        }
        return track;
    }
    static float Heading(const SheepBehaviour& sheep) {
        const glm::vec3 forward = sheep.transform->Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
    // Lengths in seconds of the runs of `state`, the first and any unfinished last left out.
    static std::vector<float> Runs(const std::vector<std::string>& states, const std::string& state) {
        std::vector<float> runs;
        int length = 0;
        bool first = true;
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] == state) {
                ++length;
                continue;
            }
            if (length > 0 && !(first && states.front() == state))
                runs.push_back(static_cast<float>(length) * kFrame);
            if (length > 0) first = false;
            length = 0;
        }
        return runs;
    }

    rivulet::testing::TestWorld test;
};

TEST_F(SheepTest, WalksFourToSevenSecondsAndStandsTwelveToTwentyThree) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        SheepBehaviour& sheep = Sheep(seed);
        test.Step();
        const float offset = sheep.animator->GetFloat(SheepBehaviour::kCycleOffset);
        EXPECT_TRUE(offset >= 0.1f - 1e-4f && offset <= 0.9f + 1e-4f) << offset;
        EXPECT_NEAR(offset * 10.0f, std::round(offset * 10.0f), 1e-3f) << "a whole tenth";
        const Track track = Follow(sheep, 150.0f);
        const std::vector<float> walks = Runs(track.states, "Walk");
        const std::vector<float> stands = Runs(track.states, "Stand");
        ASSERT_GE(walks.size(), 3u) << "seed " << seed;
        ASSERT_GE(stands.size(), 3u) << "seed " << seed;
        for (const float walk : walks) {
            EXPECT_GE(walk, 4.0f - 2 * kFrame) << "seed " << seed;
            EXPECT_LE(walk, 7.0f + 2 * kFrame) << "seed " << seed;
        }
        for (const float stand : stands) {
            EXPECT_GE(stand, 12.0f - 2 * kFrame) << "seed " << seed;
            EXPECT_LE(stand, 23.0f + 2 * kFrame) << "seed " << seed;
        }
        engine::DestroyImmediate(sheep.transform->Parent()->gameObject);
    }
}

// A sheep that never walks never hears "move"; it turns now and then: a second of turning,
// then a pause of one to three whole seconds. One turn at a time, however long it stands:
// it never turns faster than a single turn's rate.
TEST_F(SheepTest, ASheepThatCannotWalkStandsAndKeepsTurning) {
    SheepBehaviour& sheep = Sheep(7);
    sheep.canWalk = false;
    const glm::vec3 start = sheep.transform->Position();
    const Track track = Follow(sheep, 600.0f);
    for (const std::string& state : track.states)
        ASSERT_EQ(state, "Stand");
    EXPECT_EQ(sheep.transform->Position(), start);
    const size_t second = static_cast<size_t>(1.0f / kFrame);
    for (size_t i = 0; i + second < track.headings.size(); ++i)
        ASSERT_LE(std::abs(track.headings[i + second] - track.headings[i]), 90.0f + 1e-2f)
            << "turns do not pile up, at " << static_cast<float>(i) * kFrame << " s";
    std::vector<float> pauses;
    int still = 0;
    for (size_t i = 1; i < track.headings.size(); ++i) {
        const float step = std::abs(track.headings[i] - track.headings[i - 1]);
        if (step < 1e-5f) {
            ++still;
            continue;
        }
        if (static_cast<float>(still) * kFrame > sheep.stepInterval + kFrame)
            pauses.push_back(static_cast<float>(still) * kFrame);
        still = 0;
    }
    ASSERT_GE(pauses.size(), 100u);
    // A turn's pause is cut short when the sheep's walk-or-stand moment comes round (every
    // 12 to 23 seconds), and a turn may be drawn at no speed at all. The sheep moves in its
    // steps, so the still frames between two steps of a turn are no pause.
    const float slack = sheep.stepInterval + 2 * kFrame;
    const auto ordinary = std::count_if(pauses.begin(), pauses.end(), [&](float pause) {
        return pause >= 1.0f - slack && pause <= 3.0f + slack;
    });
    EXPECT_GT(static_cast<float>(ordinary), 0.8f * static_cast<float>(pauses.size()));
    EXPECT_LE(*std::max_element(pauses.begin(), pauses.end()), 4.0f + slack);
}

// Walking out of its pasture, a sheep stops, turns half a full turn within a second, stands
// five seconds and walks back in; it does not wander off.
TEST_F(SheepTest, AWalkingSheepThatLeavesThePastureTurnsBackAndReturns) {
    SheepBehaviour& sheep = Sheep(11, {0.0f, 0.0f, 0.9f}, 0.0f, {1.0f, 1.0f});
    test.Step();
    sheep.StopAllRoutines();
    sheep.letsWalk = true;
    sheep.animator->SetTrigger(SheepBehaviour::kMove);
    float before = Heading(sheep);
    for (int frame = 0; frame < 120 && !sheep.IsTurningBack(); ++frame) {
        before = Heading(sheep);
        test.Step();
    }
    ASSERT_TRUE(sheep.IsTurningBack()) << "it walks out";
    const float first = Heading(sheep);
    const Track turning = Follow(sheep, 1.0f + 2 * kFrame);
    EXPECT_FALSE(sheep.IsTurningBack());
    const float firstStep = std::remainder(first - before, 360.0f);
    EXPECT_NEAR(std::abs(turning.headings.back() - turning.headings.front() + firstStep) +
                    std::abs(turning.headings.front() - first),
                180.0f, 0.5f);
    // It stops within one of its steps.
    for (size_t i = static_cast<size_t>(sheep.stepInterval / kFrame) + 1; i < turning.states.size(); ++i)
        EXPECT_EQ(turning.states[i], "Stand");
    const Track standing = Follow(sheep, 4.0f - 3 * kFrame);
    for (const std::string& state : standing.states)
        EXPECT_EQ(state, "Stand") << "five seconds before it may walk again";
    const Track back = Follow(sheep, 8.0f);
    EXPECT_NE(std::find(back.states.begin(), back.states.end(), "Walk"), back.states.end());
    EXPECT_LT(std::abs(sheep.transform->Position().z), 1.3f) << "it came back towards the pasture";
}

// Found outside the pasture facing out (as a standing sheep may turn there), a sheep turns
// back at once: the bounds are checked every frame, not only when the border is crossed.
TEST_F(SheepTest, ASheepOutsideFacingAwayIsTurnedBackEveryTime) {
    SheepBehaviour& sheep = Sheep(5, {0.0f, 0.0f, 3.0f}, 10.0f, {1.0f, 1.0f});
    test.Step(2);
    EXPECT_TRUE(sheep.IsTurningBack());
    test.StepSeconds(1.1f);
    // Turned outward again by hand, still outside: turned back again.
    sheep.transform->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    test.Step(2);
    EXPECT_TRUE(sheep.IsTurningBack());
    // Outside but facing home, it is left to walk back.
    test.StepSeconds(1.1f);
    sheep.transform->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    test.Step(2);
    EXPECT_FALSE(sheep.IsTurningBack());
}

} // namespace
