/*
 * Checks where a shader value comes from when several places could supply it, and what a Material
 * hands over to its clone. Lookups through ShaderValues take a material, a name and a default,
 * while RenderSettings holds the globals shared by the whole process. The fixture resets those
 * globals after each test, so values set in one cannot leak into the next.
 */
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderValues.h"

#include <gtest/gtest.h>

namespace rivulet::engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void TearDown() override { RenderSettings::Get().Reset(); }
};

TEST_F(MaterialTest, ShadersReadTheMaterialThenTheGlobalThenTheDefault) {
    Material own;
    own.SetFloat("_AO_Strength", 0.8f);
    Material plain;
    // Both materials see this global; own still reads 0.8 because its own value wins, and plain
    // reads 1.1.
    RenderSettings::Get().SetGlobalFloat("_AO_Strength", 1.1f);

    EXPECT_FLOAT_EQ(ShaderValues::Float(own, "_AO_Strength", 1.0f), 0.8f);
    EXPECT_FLOAT_EQ(ShaderValues::Float(plain, "_AO_Strength", 1.0f), 1.1f);
    EXPECT_FLOAT_EQ(ShaderValues::Float(plain, "_LightAttenuation", 1.0f), 1.0f);

    RenderSettings::Get().EnableGlobalKeyword("_WINTER_ON");
    EXPECT_TRUE(ShaderValues::Keyword(plain, "_WINTER_ON"));
    EXPECT_FALSE(plain.IsKeywordEnabled("_WINTER_ON")) << "a global keyword is not the material's own";
}

TEST_F(MaterialTest, CloneCopiesEverythingAndThenGoesItsOwnWay) {
    Material shared(ShaderKind::Lit, "Channel");
    shared.SetColor({1, 0, 0, 1});
    shared.SetVector("_TransparencyY", {-5.5f, 16, 0, 0});
    shared.EnableKeyword("_WINTER_OFF");
    shared.SetBlend(BlendMode::Transparent);

    auto copy = shared.Clone();
    EXPECT_EQ(copy->Name(), "Channel (Instance)");
    EXPECT_EQ(copy->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy->GetVector("_TransparencyY"), glm::vec4(-5.5f, 16, 0, 0));
    EXPECT_TRUE(copy->IsKeywordEnabled("_WINTER_OFF"));
    EXPECT_TRUE(copy->IsTransparent());

    // Changing the clone and then reading the source proves that the two share no colour or
    // keyword storage.
    copy->SetColor({0, 1, 0, 1});
    copy->DisableKeyword("_WINTER_OFF");
    EXPECT_EQ(shared.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(shared.IsKeywordEnabled("_WINTER_OFF"));
}

TEST_F(MaterialTest, AbsentParametersReadAsTheFallback) {
    Material material;
    EXPECT_FALSE(material.FindColor("_ColorTop"));
    EXPECT_EQ(material.GetColor("_ColorTop", {1, 2, 3, 4}), glm::vec4(1, 2, 3, 4));
    EXPECT_FALSE(material.HasProperty("_ColorTop"));
    // Storing a value is what makes the property exist; the reads with a fallback above left
    // nothing behind.
    material.SetColor("_ColorTop", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(material.HasProperty("_ColorTop"));
}

} // namespace
} // namespace rivulet::engine
