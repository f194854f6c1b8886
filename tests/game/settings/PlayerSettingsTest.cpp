// What the player's choices of look and motion do where they act: a turn without its lift,
// no dust, shorter fades, dark striped water that follows the switch at once, and the
// language choice as the key store keeps it.

#include "game/board/BoardKit.h"
#include "game/flow/RealGame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AfterRotateDust.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/SceneController.h"
#include "game/scenes/BoardMaterials.h"
#include "game/services/LocalizationManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace rivulet;
using namespace rivulet::game;

// The highest a piece stands while it turns once.
float HighestDuringATurn(bool reducedMotion) {
    rivulet::testing::BoardScene scene;
    // Each call builds its own scene and sets the choice before the turn starts, so the two
    // measurements do not affect each other.
    PlayerSettings::SetReducedMotion(reducedMotion);
    auto level = rivulet::testing::BlankLevel(1, 1);
    rivulet::testing::Put(level, 0, 0, ShapeTypeEnum::Corner);
    scene.Load(level);
    scene.AllowTurns();
    Shape& piece = *scene.PieceAt(rivulet::testing::EntryAt(level, 0, 0));
    // The height is taken relative to where the piece lies, so a turn without lift gives exactly 0
    // wherever the board stands.
    const float rest = piece.transform->LocalPosition().y;
    float highest = rest;
    piece.StartRotating();
    while (piece.rotating) {
        scene.test.Step();
        highest = std::max(highest, piece.transform->LocalPosition().y);
    }
    return highest - rest;
}

TEST(PlayerSettings, ReducedMotionTurnsAPieceWhereItLiesWithoutDust) {
    // The ordinary turn is measured first to show that there is a lift at all; without it the 0 of
    // the reduced turn would prove nothing.
    EXPECT_GT(HighestDuringATurn(false), 0.01f);
    EXPECT_FLOAT_EQ(HighestDuringATurn(true), 0.0f);

    rivulet::testing::TestWorld test;
    engine::GameObject* object = engine::GameObject::Create("Dust");
    auto* dust = object->AddComponent<AfterRotateDust>();
    dust->ps = object->AddComponent<engine::ParticleSystem>();
    test.Step();
    // Stops and clears whatever the first frame may have started, so that only OnRotateFinish can
    // set the particles playing.
    dust->ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    Shape* piece = engine::GameObject::Create("Piece")->AddComponent<Shape>();
    // The reduced case has to come first: dust still playing from an ordinary turn would make the
    // check below fail.
    PlayerSettings::SetReducedMotion(true);
    dust->OnRotateFinish(piece);
    EXPECT_FALSE(dust->ps->IsPlaying());
    PlayerSettings::SetReducedMotion(false);
    dust->OnRotateFinish(piece);
    EXPECT_TRUE(dust->ps->IsPlaying());
}

TEST(PlayerSettings, ReducedMotionShortensTheFades) {
    const auto fadeFrames = [](bool reducedMotion) {
        rivulet::testing::RealGame run;
        // An ASSERT is not possible in a lambda that returns a value, so a failed boot is only
        // recorded here.
        EXPECT_TRUE(run.Boot());
        PlayerSettings::SetReducedMotion(reducedMotion);
        SceneController& controller = *SceneController::Instance();
        controller.StartRoutine(controller.Fade(1.0f));
        int frames = 0;
        // The limit of 600 frames ends a fade that never finishes, so the test fails on its count
        // and does not hang.
        while (controller.isFading() && frames < 600) {
            run.Step();
            ++frames;
        }
        return frames;
    };
    const int full = fadeFrames(false);
    const int reduced = fadeFrames(true);
    // Fades end on whole frames, so the share is met only roughly; three frames of slack cover the
    // rounding at both ends.
    EXPECT_NEAR(static_cast<float>(reduced), static_cast<float>(full) * PlayerSettings::kReducedFadeShare,
                3.0f);
}

TEST(PlayerSettings, TheColourBlindSafeWaterIsDarkAndStripedAndFollowsTheSwitch) {
    rivulet::testing::TestWorld test;
    // Set before the materials are fetched, so the plain look is the starting point whatever was
    // chosen earlier. The same two objects are then checked after each switch.
    PlayerSettings::SetColourBlindSafe(false);
    const std::shared_ptr<engine::Material> water = BoardMaterials::Water();
    const std::shared_ptr<engine::Material> falls = BoardMaterials::Waterfall();
    EXPECT_FALSE(water->IsKeywordEnabled("_STRIPES_ON"));
    EXPECT_EQ(water->Color(), glm::vec4(1.0f));

    PlayerSettings::SetColourBlindSafe(true);
    EXPECT_TRUE(water->IsKeywordEnabled("_STRIPES_ON")) << "the registered water follows at once";
    const glm::vec3 tint = glm::vec3(water->Color());
    // The weights are the usual ones for luminance and add up to 1, so plain white would give 1.0.
    // Blue counts for only 0.0722, so the result falls below 0.6 only if red and green are
    // lowered.
    EXPECT_LT(glm::dot(tint, glm::vec3(0.2126f, 0.7152f, 0.0722f)), 0.6f) << "darker, not only bluer";
    EXPECT_GT(water->GetColor("_StripeColor").w, 0.3f);
    EXPECT_EQ(falls->Color(), water->Color());
    EXPECT_FALSE(falls->IsKeywordEnabled("_STRIPES_ON"))
        << "the curtains fall, they have no surface to stripe";

    // Switching back must undo both the stripes and the tint on the same materials, not only on
    // ones created later.
    PlayerSettings::SetColourBlindSafe(false);
    EXPECT_FALSE(water->IsKeywordEnabled("_STRIPES_ON"));
    EXPECT_EQ(falls->Color(), glm::vec4(1.0f));
}

TEST(PlayerSettings, TheLanguageKeyHoldsTheCodesLetters) {
    struct Case {
        std::string code;
        int packed;
    };
    // Each letter takes one byte, the first one highest: d is 0x64 and e is 0x65, which makes
    // 0x6465. Two and three lower-case letters are accepted; the empty code, capitals and four
    // letters all give 0.
    const Case cases[] = {{"de", 0x6465}, {"pt", 0x7074}, {"haw", 0x686177}, {"", 0}, {"DE", 0}, {"deut", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationManager::PackLanguage(c.code), c.packed) << c.code;
        // 0 stands for no usable code, so there is nothing to turn back into letters.
        if (c.packed != 0) {
            EXPECT_EQ(LocalizationManager::UnpackLanguage(c.packed), c.code);
        }
    }
    // The bytes are 64, 00, 65 and 00: two letters with zeros among them, which is no packed code.
    // In -1 every byte is FF, which is no letter either.
    EXPECT_EQ(LocalizationManager::UnpackLanguage(0x64006500), "") << "not letters";
    EXPECT_EQ(LocalizationManager::UnpackLanguage(-1), "");
}

} // namespace
