// The small companions of the water models: the wheel that turns with the water, the water
// fade on a renderer's own material, and the watermill's sound request.

#include "game/water_view/WaterViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/rules/GameManager.h"
#include "game/water_view/WaterMaterialAdjuster.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/WaterMillSound.h"
#include "game/water_view/Watermill.h"

#include <gtest/gtest.h>

namespace {

using rivulet::engine::GameObject;
using rivulet::game::ShapeTypeEnum;

TEST(Watermill, TurnsAQuarterTurnPerSecondAboutItsOwnVerticalAxis) {
    rivulet::testing::TestWorld test(1.0f / 60.0f);
    GameObject* wheel = GameObject::Create("wheel");
    // Tilted 90 degrees about x, the wheel's own vertical axis lies flat in the world. A turn
    // about the world's vertical would swing the axle round and fail the Up check.
    wheel->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // its own axes, not the world's
    auto* mill = wheel->AddComponent<rivulet::game::Watermill>();
    mill->rotationSpeed = {0.0f, 90.0f, 0.0f};
    const glm::vec3 axle = wheel->transform.Up();
    const glm::vec3 before = wheel->transform.Forward();
    test.StepSeconds(1.0f);
    EXPECT_NEAR(glm::dot(wheel->transform.Up(), axle), 1.0f, 1e-4f);
    // A quarter turn leaves the old and new forward directions at right angles, so their dot
    // product is 0. At 60 frames a second one frame turns the wheel 1.5 degrees, which shifts the
    // product by about 0.026, so 0.03 allows for one frame more or less.
    EXPECT_NEAR(glm::dot(wheel->transform.Forward(), before), 0.0f, 0.03f) << "a quarter turn";
}

TEST(Watermill, DrivenByWaterItStandsStillWhileTheChannelIsDry) {
    rivulet::testing::WaterViewWorld world;
    rivulet::testing::LonePiece mill = world.Make(ShapeTypeEnum::Watermill);
    rivulet::engine::Transform& wheel = *mill.root->transform.Find("wheel");
    const glm::quat dry = wheel.LocalRotation();
    world.test.StepSeconds(0.5f);
    // Exact equality is meant here: a dry wheel must not be turned at all, not even by a tiny
    // amount.
    EXPECT_EQ(wheel.LocalRotation(), dry);

    // SetFilled puts water in the channel at once, without running a fill, so the wheel can be
    // tested apart from the fill's timing.
    mill.surface->SetFilled();
    world.test.StepSeconds(0.5f);
    EXPECT_NE(wheel.LocalRotation(), dry);
}

TEST(WaterMaterialAdjuster, SetsTheFadeOnItsOwnCopyOfTheMaterialOnly) {
    rivulet::testing::TestWorld test;
    auto shared = std::make_shared<rivulet::engine::Material>();
    // Both objects start with the same shared material. The fade is set after the component is
    // added but before the first step, and the step is when it reaches the renderer.
    const auto makeWater = [&](glm::vec3 transparency) {
        GameObject* water = GameObject::Create("water");
        water->AddComponent<rivulet::engine::MeshRenderer>()->SetSharedMaterial(shared);
        water->AddComponent<rivulet::game::WaterMaterialAdjuster>()->transparency = transparency;
        return water->GetComponent<rivulet::engine::MeshRenderer>();
    };
    auto* faded = makeWater({-0.2f, 0.1f, 0.5f});
    auto* plain = makeWater(glm::vec3(0.0f));
    test.Step();
    EXPECT_EQ(faded->SharedMaterial()->GetVector("_TransparencyY"), glm::vec4(-0.2f, 0.1f, 0.5f, 0.0f));
    EXPECT_NE(faded->SharedMaterial(), shared);
    // The shared material must not even gain the property, since the fade would then show on each
    // renderer that uses it. The faded renderer therefore has to hold a copy of its own.
    EXPECT_FALSE(shared->FindVector("_TransparencyY"));
    EXPECT_EQ(plain->SharedMaterial(), shared) << "(0, 0, 0) leaves the material alone";
}

TEST(WaterMillSound, IsAskedForInALevelButNotInTheDesignRoom) {
    // Each pass builds a fresh world, so the session and its flag from one case cannot leak into
    // the other. The flag is set before the sound object exists and before the step after which
    // the request is read.
    for (const bool designRoom : {false, true}) {
        rivulet::testing::TestWorld test;
        auto* session = GameObject::Create("session")->AddComponent<rivulet::game::GameManager>();
        session->SetIsGenerationRoom(designRoom);
        auto* sound = GameObject::Create("mill")->AddComponent<rivulet::game::WaterMillSound>();
        test.Step();
        EXPECT_EQ(sound->Requested(), !designRoom);
    }
}

} // namespace
