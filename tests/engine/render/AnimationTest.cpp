/*
 * Plays keyed clips on a small object tree, through Animation directly and through the states of
 * an Animator, and checks the resulting heights, colours and angles. Both fixtures share one
 * "dialog" object with a "badge" child, and clips reach them by path: an empty path is the
 * animated object itself, "badge" its child. Time passes only as the runner steps in frames of a
 * sixtieth of a second, so a test acts, runs some frames and then reads the transforms. Many
 * tolerances leave room for about one frame of movement, since a clip may start a frame sooner or
 * later.
 */
#include "RenderTestWorld.h"

#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace rivulet::engine::testing {
namespace {

// Builds the two objects the clips move. Components are left to the tests, apart from the badge's
// sprite, which the fade needs.
class AnimationTest : public RenderTestWorld {
protected:
    AnimationTest() {
        object = GameObject::Create("dialog");
        child = GameObject::Create("badge", &object->transform);
        sprite = child->AddComponent<SpriteRenderer>();
    }

    // Rises from y 0 to 2 over one second; the badge fades in over the same second.
    static std::shared_ptr<AnimationClip> Rise(WrapMode wrap = WrapMode::Once) {
        auto clip = std::make_shared<AnimationClip>("rise", wrap);
        clip->AddPositionKeys("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}});
        clip->AddColorKeys("badge", {{0.0f, {1, 1, 1, 0}}, {1.0f, {1, 1, 1, 1}}});
        return clip;
    }

    // Rounds to whole frames, so a product that lands just below a whole number does not lose one:
    // 0.7 seconds is 42 frames.
    void Run(float seconds) { runner.Step(static_cast<int>(std::lround(seconds * 60.0f))); }
    float Height() const { return object->transform.LocalPosition().y; }

    GameObject* object;
    GameObject* child;
    SpriteRenderer* sprite;
};

// Halfway through, height and alpha are both half done. After 1.1 seconds in all the clip is past
// its end and must rest exactly on the last key. Playing an unknown name reports false.
TEST_F(AnimationTest, AOnceClipPlaysToItsLastFrameAndStops) {
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(Rise());
    ASSERT_TRUE(animation->Play());
    Run(0.5f);
    EXPECT_NEAR(Height(), 1.0f, 0.05f);
    EXPECT_NEAR(sprite->Color().w, 0.5f, 0.05f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(Height(), 2.0f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(animation->Play("missing"));
}

TEST_F(AnimationTest, RewindPlaySampleStopRestsAtTheFirstFrame) {
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(Rise());
    animation->Play();
    Run(0.7f);
    // The object stands near height 1.4 here. No frame runs until after Stop(), so these calls
    // themselves must put it back into the pose at time 0.
    animation->Rewind();
    animation->Play();
    animation->Sample();
    animation->Stop();
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FLOAT_EQ(sprite->Color().w, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "a stopped animation moves nothing";
}

TEST_F(AnimationTest, WrapModesMapPlayingTimeIntoTheClip) {
    struct Case {
        WrapMode wrap;
        float at;
        float clipTime;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.5f, 1.0f},         {WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::PingPong, 1.25f, 0.75f},   {WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::ClampForever, 7.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Rise(c.wrap)->ClipTime(c.at), c.clipTime, 1e-5f) << c.at;
}

// In 2.2 seconds of looping the event at 0.5 is passed at 0.5 and 1.5; the next would be at 2.5,
// hence two calls.
TEST_F(AnimationTest, EventsFireOnceWhenPlaybackPassesThem) {
    auto clip = Rise(WrapMode::Loop);
    clip->AddEvent(0.5f, "half");
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(clip);
    std::vector<std::string> seen;
    animation->EventRaised.Subscribe([&](const std::string& name) { seen.push_back(name); });
    animation->Play();
    Run(2.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"half", "half"}));
}

// A turn keyed past 360 degrees goes all the way round, and a resting clip writes nothing.
TEST_F(AnimationTest, AngleKeysTurnTheObjectAndRestWithoutWriting) {
    auto clip = std::make_shared<AnimationClip>("turn");
    // Angles are blended as numbers, not as the shortest turn between two rotations: halfway to
    // 540 is 270, and the end reads as 540 - 360 = 180.
    clip->AddEulerKeys("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 540}}});
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(clip);
    animation->Play();
    Run(0.5f);
    EXPECT_NEAR(object->transform.LocalEulerAngles().z, 270.0f, 3.0f);
    Run(0.6f);
    EXPECT_NEAR(object->transform.LocalEulerAngles().z, 180.0f, 1e-3f);
    // Read after the clip has come to rest, so the Sample() below has only the same pose to write
    // again.
    const uint64_t version = runner.GetWorld().VisualVersion();
    animation->Sample();
    EXPECT_EQ(runner.GetWorld().VisualVersion(), version) << "the same rotation again is no change";
}

// Adds an Animator with three states. It starts in "hidden", the first one added; "show" leads on
// to "showing", whose clip holds its last frame and runs at the rate of the "AnimSpeed" parameter.
class AnimatorTest : public AnimationTest {
protected:
    AnimatorTest() {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("show", AnimatorParameterType::Trigger);
        controller->AddParameter("hide", AnimatorParameterType::Trigger);
        controller->AddParameter("AnimSpeed", AnimatorParameterType::Float, 1.0f);
        controller->AddState("hidden");
        controller->AddState("showing", Rise(WrapMode::ClampForever), 1.0f, "AnimSpeed");
        controller->AddState("gone");
        controller->AddTransition("hidden", "showing", {{"show"}});
        // An empty source name makes this a transition from any state.
        controller->AddTransition("", "gone", {{"hide"}});
        animator = object->AddComponent<Animator>();
        animator->SetController(controller);
    }
    Animator* animator;
};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreConsumed) {
    EXPECT_TRUE(animator->IsInState("hidden"));
    runner.Step();
    EXPECT_TRUE(animator->IsInState("hidden"));

    // Triggers can be set by hash or by name. The step that takes the transition also clears the
    // trigger, so it cannot fire again later.
    animator->SetTrigger(Animator::StringToHash("show"));
    runner.Step();
    EXPECT_TRUE(animator->IsInState("showing"));
    EXPECT_FALSE(animator->IsTriggerSet("show"));
    Run(1.0f);
    EXPECT_NEAR(Height(), 2.0f, 0.05f);

    animator->SetTrigger("hide");
    runner.Step();
    EXPECT_TRUE(animator->IsInState("gone")) << "any-state transitions apply from every state";
    runner.Step(5);
    EXPECT_TRUE(animator->IsInState("gone"));
}

// At double speed a quarter of a second plays half the clip, which is height 1 instead of 0.5. One
// frame now moves 0.067, so the tolerance is wider too.
TEST_F(AnimatorTest, AFloatParameterScalesTheStateSpeed) {
    animator->SetFloat("AnimSpeed", 2.0f);
    animator->SetTrigger("show");
    Run(0.25f);
    EXPECT_NEAR(Height(), 1.0f, 0.1f);
}

// The time spent disabled is not caught up: the height stays near 0.5 for half a second, and the
// rise goes on from there in the same state.
TEST_F(AnimatorTest, ADisabledAnimatorHoldsStill) {
    animator->SetTrigger("show");
    Run(0.25f);
    animator->SetEnabled(false);
    const float frozen = Height();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Height(), frozen);
    EXPECT_TRUE(animator->IsInState("showing"));
    animator->SetEnabled(true);
    Run(0.25f);
    EXPECT_GT(Height(), frozen);
}

// A state's motion carries its object along its own axes; the cycle offset shifts where in
// the clip it plays.
TEST_F(AnimatorTest, AStatesMotionMovesItsObjectAndTheCycleOffsetShiftsItsClip) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("offset", AnimatorParameterType::Float, 0.5f);
    AnimatorState walk;
    walk.name = "walk";
    // The clip moves the badge; the motion moves the object.
    walk.clip = std::make_shared<AnimationClip>("step", WrapMode::Loop);
    walk.clip->AddPositionKeys("badge", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}});
    // The offset is a share of the clip's cycle. With a clip of one second, 0.5 starts it half a
    // second in, at height 1.
    walk.cycleOffsetParameter = "offset";
    walk.motion = {0.0f, 0.0f, 2.0f};
    controller->AddState(std::move(walk));
    // Turned by 90 degrees about y, so that a motion along the object's own +z shows up as world
    // +x and cannot be mistaken for one along the world's axes.
    object->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    animator->SetController(controller);
    runner.Step();
    // Half a cycle on, the clip's rise is at 1, and the motion along the object's +z is +x.
    EXPECT_NEAR(child->transform.LocalPosition().y, 1.0f + 2.0f / 60.0f, 0.05f);
    // With the single step above this makes 31 frames at 2 units a second, or about 1.03 along x.
    Run(0.5f);
    EXPECT_NEAR(object->transform.LocalPosition().x, 2.0f * (0.5f + 1.0f / 60.0f), 0.05f);
    EXPECT_NEAR(object->transform.LocalPosition().z, 0.0f, 1e-3f);
}

// An animator with a step interval moves on only when its interval has gathered, by all of
// it: the same rise, in ten steps a second.
TEST_F(AnimatorTest, ASteppingAnimatorMovesOnlyAtItsSteps) {
    // A tenth of a second is six frames, so sixty frames give about ten jumps of 0.2 each; the
    // lower bound allows for one fewer.
    animator->stepInterval = 0.1f;
    animator->SetTrigger("show");
    int changes = 0;
    float last = Height();
    for (int frame = 0; frame < 60; ++frame) {
        runner.Step();
        // An exact comparison is right here: between two steps the height must not change at all.
        if (Height() != last) ++changes;
        last = Height();
    }
    EXPECT_LE(changes, 10);
    EXPECT_GE(changes, 9);
    EXPECT_NEAR(Height(), 2.0f, 0.05f) << "a second of the rise, however it is stepped";
}

TEST(AnimatorHash, IsStableAndTellsNamesApart) {
    // The second name is put together at run time, so the hashes can agree only by their
    // characters, not by sharing one literal.
    EXPECT_EQ(Animator::StringToHash("show"), Animator::StringToHash(std::string("sh") + "ow"));
    EXPECT_NE(Animator::StringToHash("show"), Animator::StringToHash("hide"));
    // The constant is too large for an int, so it is written as unsigned and cast; the hash itself
    // is an int and comes out negative here.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
}

} // namespace
} // namespace rivulet::engine::testing
