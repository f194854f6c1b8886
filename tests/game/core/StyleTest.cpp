/*
 * Tests the live style holder: that it loads the shipped record, that a quality level changes the
 * render settings and the channel material, and that start-up sets the fade band. These effects
 * land in shared state, which the fixture clears after each test.
 */
#include "game/core/Style.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MaterialLibrary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

class StyleTest : public ::testing::Test {
protected:
    // Render settings and materials outlive a single test, so without this a quality level applied
    // in one would carry over into the next.
    void TearDown() override {
        engine::RenderSettings::Get().Reset();
        MaterialLibrary::Clear();
    }
    rivulet::testing::TestWorld test;
};

TEST_F(StyleTest, LoadsTheShippedRecordWithTheTurnTiming) {
    Style* style = Style::Instance();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Style::Instance(), style); // one holder
    EXPECT_FLOAT_EQ(style->style.rotationDuration, 0.15f);
    EXPECT_FLOAT_EQ(style->style.liftHeight, 0.1f);
    EXPECT_EQ(style->style.arcwayMaterial, "Arcway");
    EXPECT_EQ(style->transparent, glm::vec4(1, 1, 1, 0));
}

TEST_F(StyleTest, QualityLevelSwitchesShadowsAndTheChannelMaterial) {
    Style* style = Style::Instance();
    // Fetched once and kept, so the checks below also require that the quality level changes this
    // same material object.
    auto arcway = MaterialLibrary::Get(style->style.arcwayMaterial);
    struct Case {
        int level;
        bool shadows;
        float ao, attenuation;
    };
    // Level 2 comes last on purpose: its shadows and 0.8 strength are what the -1 check below
    // expects to find unchanged.
    for (const Case& c : {Case{0, false, 1.1f, 0.87f}, Case{2, true, 0.8f, 0.95f}}) {
        style->ApplyQualityLevel(c.level);
        EXPECT_EQ(engine::RenderSettings::Get().ShadowsEnabled(), c.shadows) << c.level;
        EXPECT_FLOAT_EQ(*arcway->FindFloat("_AO_Strength"), c.ao) << c.level;
        EXPECT_FLOAT_EQ(*arcway->FindFloat("_LightAttenuation"), c.attenuation) << c.level;
    }
    style->ApplyQualityLevel(-1); // not chosen yet: the last look stays
    EXPECT_TRUE(engine::RenderSettings::Get().ShadowsEnabled());
    EXPECT_FLOAT_EQ(*arcway->FindFloat("_AO_Strength"), 0.8f);
}

TEST_F(StyleTest, StartUpSetsTheLockedChapterFadeBand) {
    Style* style = Style::Instance();
    // The band is read only after one step of the world, which gives start-up code its chance to
    // run.
    test.Step();
    const auto band = MaterialLibrary::Get(style->style.chaptersMatTopLocked)->FindVector("_TransparencyY");
    ASSERT_TRUE(band);
    EXPECT_EQ(*band, glm::vec4(-5.5f, 16.0f, 0.0f, 0.0f));
}

} // namespace
