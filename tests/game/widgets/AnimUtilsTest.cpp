// Appearing objects: a group comes in one object after another, the first at once and the
// others at least 0.04 s and at least one frame apart; each rises to its resting place as
// it fades in, and a hide of an inactive object does nothing.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/widgets/AnimUtils.h"
#include "game/widgets/AnimatableObject.h"

#include <gtest/gtest.h>
#include <vector>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Builds a row of 25 pieces under one group. sprites and pieces are filled in step, so the same
// index means the same object in both. The frame time is a parameter so that a derived fixture can
// run the same row at a lower frame rate.
class AnimUtilsTest : public ::testing::Test {
protected:
    explicit AnimUtilsTest(float frameTime = 1.0f / 60.0f) : world(frameTime) {
        group = engine::GameObject::Create("Group");
        for (int i = 0; i < kCount; ++i) {
            engine::GameObject* object =
                engine::GameObject::Create("Piece " + std::to_string(i), &group->transform);
            // Height 2 is the resting place the rise has to end at; it is set before the piece
            // gets its AnimatableObject.
            object->transform.SetPosition({static_cast<float>(i), 2.0f, 0.0f});
            sprites.push_back(object->AddComponent<engine::SpriteRenderer>());
            pieces.push_back(object->AddComponent<AnimatableObject>());
        }
        world.Step();
    }

    // The frame (counted from the call) at which each piece began to show: the first frame
    // it is no longer fully clear.
    std::vector<int> ShowFrames() {
        // -1 marks a piece that has not shown yet; one that never shows keeps it and fails the
        // checks on the gaps.
        std::vector<int> started(kCount, -1);
        AnimUtils::Instance()->StartShow(group->transform);
        // Runs all 600 frames even when every piece has started, 10 s at the normal rate, so
        // callers can also rely on the fades being over.
        for (int frame = 0; frame < 600; ++frame) {
            // Colours are read before the step, so a piece that shows straight from the StartShow
            // call counts as frame 0.
            for (int i = 0; i < kCount; ++i)
                if (started[static_cast<size_t>(i)] < 0 && sprites[static_cast<size_t>(i)]->Color().w > 0.0f)
                    started[static_cast<size_t>(i)] = frame;
            world.Step();
        }
        return started;
    }

    static constexpr int kCount = 25;
    rivulet::testing::TestWorld world;
    engine::GameObject* group = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<AnimatableObject*> pieces;
};

TEST_F(AnimUtilsTest, TwentyFiveObjectsStartAboutASecondApartInAll) {
    const std::vector<int> started = ShowFrames();
    EXPECT_EQ(started.front(), 0) << "the first one starts at once";
    for (size_t i = 1; i < started.size(); ++i) {
        // Starts fall on whole frames. With a spacing of 0.04 s at 60 frames per second, 2 frames
        // (0.033 s) are too short and 4 (0.067 s) too long, so each gap is 3 frames, or 0.05 s.
        const float gap = static_cast<float>(started[i] - started[i - 1]) * world.FrameTime();
        EXPECT_GE(gap, AnimUtils::kSpacing - 1e-4f) << "piece " << i;
        EXPECT_LE(gap, AnimUtils::kSpacing + world.FrameTime()) << "piece " << i;
    }
    // 25 pieces have 24 gaps, and 24 * 0.05 = 1.2 s.
    const float all = static_cast<float>(started.back()) * world.FrameTime();
    EXPECT_GT(all, 0.9f);
    EXPECT_LT(all, 1.3f + 0.001f);
}

TEST_F(AnimUtilsTest, EachObjectRisesToItsRestingPlaceAndAlpha) {
    // Called only to play the whole show; the start frames are not needed here.
    ShowFrames();
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(sprites[i]->Color().w, 1.0f);
        EXPECT_NEAR(pieces[i]->transform->Position().y, 2.0f, 1e-5f);
    }
}

TEST_F(AnimUtilsTest, HidingAnInactiveObjectDoesNothingAndAGroupSkipsIt) {
    pieces[3]->gameObject->SetActive(false);
    pieces[3]->Hide();
    // Active again before the second of waiting, so a hide that had merely been put off would show
    // up.
    pieces[3]->gameObject->SetActive(true);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(sprites[3]->IsEnabled()) << "the hide never ran";

    pieces[3]->gameObject->SetActive(false);
    AnimUtils::Instance()->StartHide(group->transform);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(sprites[0]->IsEnabled());
    EXPECT_FALSE(sprites[24]->IsEnabled());
    // The sprite is checked after reactivation, to see that the group's hide left its alpha alone.
    pieces[3]->gameObject->SetActive(true);
    EXPECT_TRUE(sprites[3]->IsEnabled());
    EXPECT_FLOAT_EQ(sprites[3]->Color().w, 1.0f);
}

class SlowAnimUtilsTest : public AnimUtilsTest {
protected:
    // A frame of 0.1 s is longer than the 0.04 s spacing, so the limit of one start per frame
    // decides: piece i starts in frame i.
    SlowAnimUtilsTest() : AnimUtilsTest(0.1f) {}
};

TEST_F(SlowAnimUtilsTest, AtLowFrameRatesOneObjectStartsPerFrame) {
    const std::vector<int> started = ShowFrames();
    for (size_t i = 0; i < started.size(); ++i)
        EXPECT_EQ(started[i], static_cast<int>(i));
}

} // namespace
