// The game's own pictures: every name the tuning record and the builders use gives a
// drawn sprite, one shared per name, with something visible where its content should be;
// an unknown name gives none and says so once.
#include "support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/core/Style.h"
#include "game/widgets/Picture.h"
#include "game/widgets/SpriteLibrary.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// The share of a picture's pixels that are not clear.
float Coverage(const engine::Texture& texture) {
    int painted = 0;
    const auto& pixels = texture.Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4)
        painted += pixels[i] > 16 ? 1 : 0;
    return static_cast<float>(painted) / static_cast<float>(texture.Width() * texture.Height());
}

// Faces are painted when first drawn, at the size each promised when it was named.
TEST(SpriteLibraryTest, EveryNameTheTuningRecordUsesIsDrawn) {
    rivulet::testing::TestWorld world;
    engine::LogCapture log;
    const StyleAsset& style = Style::Instance()->style;
    std::vector<std::string> names;
    for (const auto* list : {&style.levelsNormalSprites, &style.levelsPassedSprites,
                             &style.levelsLockedSprites, &style.levelLines, &style.starsSprites})
        names.insert(names.end(), list->begin(), list->end());
    // The overlay's, the dialogs' and panels', the menu's discs and the keyboard's focus.
    std::istringstream faces(
        "chapter_next chapter_prev_pressed chapter_dot ui_back ui_undo ui_restart "
        "ui_continue ui_menu ui_hint ui_pressed ui_card ui_star_slots ui_star ui_divider "
        "ui_panel ui_pill ui_pill_primary ui_field ui_rate_star sound_on sound_off_pressed "
        "settings rate_pressed cloud_synced cloud_local_pressed cloud_attention "
        "focus_ring_round focus_ring_square hud_turns hud_water");
    for (std::string name; faces >> name;)
        names.push_back(name);
    names.push_back(SpriteLibrary::UiFocusRingName({120, 40}));
    for (const std::string& name : names) {
        const auto sprite = SpriteLibrary::Get(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(SpriteLibrary::Get(name), sprite) << name << " is drawn once and shared";
        EXPECT_GT(Coverage(*sprite->GetTexture()), 0.05f) << name << " shows something";
    }
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(SpriteLibraryTest, LevelBadgesCarryTheirNumberDrawnWithTheFont) {
    rivulet::testing::TestWorld world;
    // The same badge with and without its number differs where the digits are.
    const auto withNumber = SpriteLibrary::Get("level_passed_11")->GetTexture();
    const auto otherNumber = SpriteLibrary::Get("level_passed_17")->GetTexture();
    int differing = 0;
    for (size_t i = 0; i < withNumber->Pixels().size(); ++i)
        differing += withNumber->Pixels()[i] != otherNumber->Pixels()[i] ? 1 : 0;
    EXPECT_GT(differing, 200) << "\"12\" and \"18\" are drawn, not a shared blank face";
}

TEST(SpriteLibraryTest, AnUnknownNameGivesNoneAndIsReportedOnce) {
    rivulet::testing::TestWorld world;
    engine::LogCapture log;
    EXPECT_FALSE(SpriteLibrary::Get("level_normal_x"));
    EXPECT_FALSE(SpriteLibrary::Get("level_normal_x"));
    EXPECT_FALSE(SpriteLibrary::Has("star_4"));
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text == "No sprite is named \"level_normal_x\"" ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(PictureTest, ShapesAreAntiAliasedAndCompositeOver) {
    Picture picture(40, 40);
    picture.FillCircle({20, 20}, 10.0f, {1, 0, 0, 1});
    EXPECT_EQ(picture.At(20, 20), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(picture.At(2, 2).w, 0.0f);
    const float edge = picture.At(29, 23).w; // its centre lies an eighth of a pixel outside
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    picture.FillCircle({20, 20}, 10.0f, {0, 0, 1, 0.5f});
    EXPECT_NEAR(picture.At(20, 20).x, 0.5f, 1e-5f);
    EXPECT_NEAR(picture.At(20, 20).z, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(picture.At(20, 20).w, 1.0f);
}

} // namespace
