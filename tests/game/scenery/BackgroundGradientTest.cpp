// The menu sky: the current chapter's colours at start, one-second blends that start from
// whatever is shown, and the chapter materials' fog following the top colour.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"
#include "game/scenery/BackgroundGradient.h"

#include <gtest/gtest.h>

using namespace rivulet;

namespace {

// Red, green and blue are equal, so the tests can compare one channel and still speak for the
// whole colour.
glm::vec4 Grey(float value) {
    return {value, value, value, 1.0f};
}

class BackgroundGradientTest : public ::testing::Test {
protected:
    BackgroundGradientTest() {
        engine::GameObject* object = engine::GameObject::Create("Sky");
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Quad({10.0f, 10.0f}));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
        sky = object->AddComponent<game::BackgroundGradient>();
        // One palette per chapter, each in the order top, middle, bottom. The palettes have to be
        // set before the first step, because the tests expect chapter 0's colours right after it.
        // The tops 0, 1 and 0.5 are far enough apart to tell from Top() alone which palette is
        // shown.
        sky->colors = {{Grey(0.0f), Grey(0.1f), Grey(0.2f)},
                       {Grey(1.0f), Grey(0.9f), Grey(0.8f)},
                       {Grey(0.5f), Grey(0.5f), Grey(0.5f)}};
        world.Step();
    }

    float Top() const { return sky->material->GetColor("_ColorTop").x; }
    float Fog(const std::string& material) const {
        return game::MaterialLibrary::Get(material)->GetColor("_FogColorTop").x;
    }

    rivulet::testing::TestWorld world;
    const std::shared_ptr<engine::Material> shared =
        std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "Sky");
    game::BackgroundGradient* sky = nullptr;
    const game::StyleAsset& style = game::Style::Instance()->style;
};

TEST_F(BackgroundGradientTest, TheSkyOpensOnTheCurrentChapterOnItsOwnMaterial) {
    EXPECT_FLOAT_EQ(Top(), 0.0f);
    EXPECT_FLOAT_EQ(sky->material->GetColor("_ColorMid").x, 0.1f);
    EXPECT_FLOAT_EQ(sky->material->GetColor("_ColorBot").x, 0.2f);
    EXPECT_FALSE(shared->FindColor("_ColorTop")) << "the shared material stays untouched";
    EXPECT_FLOAT_EQ(Fog(style.chaptersMatTop), 0.0f);
    EXPECT_FLOAT_EQ(Fog(style.chaptersMatTopLocked), 0.0f);
}

TEST_F(BackgroundGradientTest, ABlendLastsASecondAndASecondChoiceStartsFromWhatIsShown) {
    sky->OnChapterSelected(1);
    world.StepSeconds(0.5f);
    // The top runs from 0 to 1 here, so after half of the second it should be near 0.5. The wide
    // band leaves the exact curve of the blend open.
    const float halfway = Top();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);

    sky->OnChapterSelected(2);
    // A single step barely moves the new blend. Had it started again from chapter 0, the top would
    // be near 0, and halfway is known to be above 0.3, so the 0.05 tolerance tells the two apart.
    world.Step();
    EXPECT_NEAR(Top(), halfway, 0.05f) << "no jump back to the first chapter's colours";
    // With the step above, slightly more than a second has passed since the second choice, so the
    // blend must have ended exactly on palette 2.
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Top(), 0.5f);
    EXPECT_FLOAT_EQ(sky->material->GetColor("_ColorBot").x, 0.5f);
    EXPECT_FLOAT_EQ(Fog(style.chaptersMatTop), 0.5f);
}

TEST_F(BackgroundGradientTest, AChapterWithoutAPaletteOrASkyThatDoesNotAnimateKeepsTheColours) {
    // Index 3 is one past the last of the three palettes.
    sky->OnChapterSelected(3);
    world.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Top(), 0.0f);
    sky->animate = false;
    // Chapter 1 does have a palette, so here only the animate flag can be what keeps the colours.
    sky->OnChapterSelected(1);
    world.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Top(), 0.0f);
}

} // namespace
