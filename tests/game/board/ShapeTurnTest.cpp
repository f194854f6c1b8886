// Turning a piece: the refusals, one turn per tap, the exact quarter turn whatever the frame
// times, the lift and the ground shadow, and taking a turn back.

#include "game/board/BoardKit.h"

#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/Style.h"
#include "game/rules/GameManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rivulet::engine::Curve;
using rivulet::game::LinkTypeEnum;
using rivulet::game::RotationType;
using rivulet::game::Shape;
using rivulet::game::ShapeTypeEnum;
using rivulet::game::Style;
using rivulet::testing::BlankLevel;
using rivulet::testing::BoardScene;
using rivulet::testing::Put;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row of pieces: entries 4, 7 and 10 of a 3 x 1 board are its inner cells.
constexpr int kFirst = 4;
// Each column holds three cells, the inner one between two border cells, so neighbours in the row
// are three entries apart: 4, 7, 10.
constexpr int kSecond = 7;
constexpr int kThird = 10;

// A 3 x 1 board whose middle piece and its link are chosen by the test. Turns are recorded from
// the start but not yet allowed: a test has to call AllowTurns itself, which is how the refusal
// before the sky clears can be tested.
struct TurnScene : BoardScene {
    explicit TurnScene(float frameTime = 1.0f / 60.0f, ShapeTypeEnum second = ShapeTypeEnum::Corner,
                       LinkTypeEnum secondLink = LinkTypeEnum::Regular)
        : BoardScene(frameTime) {
        auto level = BlankLevel(3, 1);
        Put(level, 0, 0, ShapeTypeEnum::Straight);
        Put(level, 1, 0, second, 0, secondLink);
        Put(level, 2, 0, ShapeTypeEnum::Tee, 2);
        Load(level);
        RecordTurns();
    }
    // The angle of the piece relative to its cell. It starts at 0 whatever quarter the cell was
    // put at, so each finished turn can be read as a plain multiple of 90.
    float Angle(int entry) const { return PieceAt(entry)->transform->LocalEulerAngles().y; }
};

// Brings an angle from 0 to 360 into the range around zero. A full circle may read as 359.9995,
// which becomes -0.0005 and then compares as near 0 instead of a whole turn away.
float Unwrapped(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST(PieceTurn, RefusedTurnsChangeNothing) {
    struct Case {
        std::string what;
        ShapeTypeEnum type;
        LinkTypeEnum link;
        bool running;
    };
    const Case cases[] = {
        {"a fixed corner", ShapeTypeEnum::CornerFixed, LinkTypeEnum::Regular, true},
        {"a fixed straight", ShapeTypeEnum::StraightFixed, LinkTypeEnum::Regular, true},
        {"a fixed tee", ShapeTypeEnum::TeeFixed, LinkTypeEnum::Regular, true},
        {"a piece in a source cell", ShapeTypeEnum::Corner, LinkTypeEnum::In, true},
        {"a piece in an outlet cell", ShapeTypeEnum::Corner, LinkTypeEnum::Out, true},
        {"any piece before the sky has cleared", ShapeTypeEnum::Corner, LinkTypeEnum::Regular, false},
    };
    // Each case gets a scene of its own, so neither the turn log nor the permission to turn
    // carries over. The last case is an ordinary corner that differs from a working one just by
    // the missing AllowTurns.
    for (const Case& c : cases) {
        TurnScene scene(1.0f / 60.0f, c.type, c.link);
        if (c.running) scene.AllowTurns();
        scene.Tap(kSecond);
        // Twenty frames are a third of a second, more than twice the 0.15 s turn, so a turn that
        // did start would have both logged and finished by now.
        scene.test.Step(20);
        EXPECT_THAT(scene.turnLog, IsEmpty()) << c.what;
        EXPECT_NEAR(scene.Angle(kSecond), 0.0f, 1e-4f) << c.what;
        EXPECT_FALSE(scene.PieceAt(kSecond)->rotating) << c.what;
    }
}

TEST(PieceTurn, ATapDuringATurnIsIgnored) {
    TurnScene scene;
    scene.AllowTurns();
    scene.Tap(kSecond);
    // The second tap comes before any frame has passed. The half second that follows leaves room
    // for two turns, so a tap that was queued instead of dropped would show as a second pair in
    // the log.
    scene.Tap(kSecond);
    scene.test.Step(30);
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7", "finish 7 normal"));
    EXPECT_NEAR(scene.Angle(kSecond), 90.0f, 1e-3f);
    scene.Tap(kSecond);
    scene.test.Step(30);
    EXPECT_NEAR(scene.Angle(kSecond), 180.0f, 1e-3f) << "a tap after the turn turns again";
}

// The angle and the height are checked after each of five turns, so a small error left by one turn
// would add up and show in the later ones.
TEST(PieceTurn, ATurnAddsExactlyAQuarterWhateverTheFrameTimes) {
    const std::vector<float> frames = {0.013f, 0.071f, 0.002f, 0.031f, 0.017f, 0.05f, 0.009f};
    TurnScene scene;
    scene.AllowTurns();
    Shape* piece = scene.PieceAt(kFirst);
    const float startHeight = piece->transform->LocalPosition().y;
    for (int turn = 1; turn <= 5; ++turn) {
        piece->StartRotating();
        // The loop runs until the piece itself reports the end of the turn, as the number of
        // frames varies with their lengths.
        for (std::size_t frame = 0; piece->rotating; ++frame) {
            // The turn number shifts the start in the list, so the turns meet the uneven frame
            // times in a different order each time.
            scene.test.SetFrameTime(frames[(frame + static_cast<std::size_t>(turn)) % frames.size()]);
            scene.test.Step();
        }
        // The expected angles run 90, 180, -90, 0, 90 once unwrapped. The fourth turn completes
        // the circle, where an unwrapped reading could be close to 0 or to 360.
        EXPECT_NEAR(Unwrapped(scene.Angle(kFirst)), Unwrapped(static_cast<float>((turn * 90) % 360)), 1e-3f)
            << "after turn " << turn;
        EXPECT_NEAR(piece->transform->LocalPosition().y, startHeight, 1e-5f)
            << "set down after turn " << turn;
    }
}

TEST(PieceTurn, AFifteenHundredthsTurnAtTwentyFramesASecond) {
    TurnScene scene(0.05f);
    // A linear curve makes the angle proportional to time: a step of 0.05 s out of 0.15 s is a
    // third of the turn, or 30 degrees.
    Style::Instance()->style.rotationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    scene.AllowTurns();
    Shape* piece = scene.PieceAt(kSecond);
    piece->StartRotating(); // the first step runs at once, with this frame's time
    std::vector<float> angles = {scene.Angle(kSecond)};
    // The log size is sampled along with the angle to show when the finish is announced. The angle
    // reaches 90 in the third sample, yet the log still holds just the start, and the finish comes
    // one frame later.
    std::vector<std::size_t> events = {scene.turnLog.size()};
    for (int frame = 0; frame < 3; ++frame) {
        scene.test.Step();
        angles.push_back(scene.Angle(kSecond));
        events.push_back(scene.turnLog.size());
    }
    EXPECT_NEAR(angles[0], 30.0f, 1e-3f);
    EXPECT_NEAR(angles[1], 60.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 90.0f, 1e-3f);
    EXPECT_NEAR(angles[3], 90.0f, 1e-3f);
    EXPECT_THAT(events, ElementsAre(1u, 1u, 1u, 2u))
        << "finished in the fourth frame, after three steps of 30";
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7", "finish 7 normal"));
}

// A frame of 0.5 s is more than three times the turn's length. Without a cap on progress the piece
// would go to 300 degrees, so landing on 90 shows the step is limited. The finish still waits for
// the next frame.
TEST(PieceTurn, AFrameLongerThanTheTurnCompletesItInOneStep) {
    TurnScene scene(0.5f);
    scene.AllowTurns();
    scene.PieceAt(kSecond)->StartRotating();
    EXPECT_NEAR(scene.Angle(kSecond), 90.0f, 1e-3f);
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7"));
    scene.test.Step();
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7", "finish 7 normal"));
}

// With a duration of 0, elapsed time divided by duration has no usable value. The piece must still
// land on 90, report its finish and clear its rotating flag, or it would refuse taps from then on.
TEST(PieceTurn, AZeroDurationStillTurnsAndEnds) {
    TurnScene scene;
    Style::Instance()->style.rotationDuration = 0.0f;
    scene.AllowTurns();
    Shape* piece = scene.PieceAt(kSecond);
    piece->StartRotating();
    EXPECT_NEAR(scene.Angle(kSecond), 90.0f, 1e-3f);
    scene.test.Step();
    EXPECT_FALSE(piece->rotating);
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7", "finish 7 normal"));
    scene.Tap(kSecond);
    scene.test.Step(3);
    EXPECT_NEAR(scene.Angle(kSecond), 180.0f, 1e-3f) << "the piece takes taps again";
}

TEST(PieceTurn, TheShadowStaysOnTheGroundAndFadesWithTheCurve) {
    TurnScene scene(0.025f);
    scene.AllowTurns();
    Shape* piece = scene.PieceAt(kThird);
    // The shadow is measured in world height and the piece in local height, since the lift moves
    // the piece while the shadow has to stay where it was.
    const float ground = piece->spriteAO->transform->Position().y;
    const auto& tuning = Style::Instance()->style;
    piece->StartRotating();
    float highest = 0.0f;
    // Counting starts at 1 because StartRotating has already taken the first step. At 0.025 s a
    // frame, t is 1/6 on the first pass and reaches 1 on the sixth, where the cap keeps rounding
    // from pushing it over.
    for (int frame = 1; piece->rotating; ++frame) {
        const float t = std::min(frame * 0.025f / tuning.rotationDuration, 1.0f);
        EXPECT_NEAR(piece->spriteAO->transform->Position().y, ground, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(piece->spriteAO->Color().w, tuning.AOAlphaCurve.Evaluate(t), 1e-5f) << "frame " << frame;
        highest = std::max(highest, piece->transform->LocalPosition().y);
        scene.test.Step();
    }
    // Half the lift height is asked for and not all of it, because the top of the curve may fall
    // between two sampled frames.
    EXPECT_GT(highest, 0.5f * tuning.liftHeight) << "the piece rose while it turned";
}

// An undo is a turn of its own in the other direction, with a start and a finish in the log. Only
// the word at the end of the finish entry tells it from a tap, and performingUndo is up just while
// it runs.
TEST(PieceTurn, UndoTurnsBackAndSaysSo) {
    TurnScene scene;
    Style::Instance()->style.rotationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    scene.AllowTurns();
    Shape* piece = scene.PieceAt(kSecond);
    piece->StartRotating();
    EXPECT_FALSE(piece->Undo()) << "refused while turning";
    scene.test.Step(20);
    ASSERT_NEAR(scene.Angle(kSecond), 90.0f, 1e-3f);

    scene.session->SetGameRunning(false); // an undo does not ask whether the level runs
    EXPECT_TRUE(piece->Undo());
    EXPECT_TRUE(piece->performingUndo);
    scene.test.Step(20);
    // The way back may stop a hair below 0, which reads as nearly 360, so the angle is unwrapped
    // before it is compared.
    EXPECT_NEAR(Unwrapped(scene.Angle(kSecond)), 0.0f, 1e-3f);
    EXPECT_FALSE(piece->performingUndo);
    EXPECT_THAT(scene.turnLog, ElementsAre("start 7", "finish 7 normal", "start 7", "finish 7 undo"));
}

} // namespace
