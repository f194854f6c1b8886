// The menu's button row: whichever of its three slots hold a button, those present stand
// centred where the row was laid out; and the menu scene fills all three.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/audio/MusicButton.h"
#include "game/progress/CloudSavesButton.h"
#include "game/scenes/MenuScene.h"
#include "game/services/rating/RateButton.h"
#include "game/widgets/MenuButtons.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

TEST(MenuButtons, TheButtonsPresentStandCentredOnTheRow) {
    struct Case {
        bool cloudSaves, sound, rate;
        float rowX; // where the row moves along its own x
    };
    const Case cases[] = {
        {true, true, true, 0.0f},  {false, true, true, -0.9f},  {false, true, false, 0.0f},
        {true, true, false, 0.9f}, {false, false, true, -1.8f}, {false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        rivulet::testing::TestWorld world;
        engine::GameObject* row = engine::GameObject::Create("Row");
        row->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); // its own x is the world's -z
        auto slot = [row](const char* name, float x, bool present) {
            engine::GameObject* object = engine::GameObject::Create(name, &row->transform);
            object->transform.SetLocalPosition({x, 0.0f, 0.0f});
            object->SetActive(present);
            return object;
        };
        auto* buttons = row->AddComponent<MenuButtons>();
        buttons->cloudSaves = slot("Cloud saves", -1.8f, c.cloudSaves);
        buttons->sound = slot("Sound", 0.0f, c.sound);
        buttons->rate = slot("Rate", 1.8f, c.rate);
        world.Step();
        EXPECT_NEAR(row->transform.Position().z, -c.rowX, 1e-5f)
            << c.cloudSaves << c.sound << c.rate << ": along the row's own x";
        EXPECT_NEAR(row->transform.Position().x, 0.0f, 1e-5f);
    }
}

TEST(MenuButtons, TheMenuSceneHoldsCloudSavesSoundAndRateInItsRow) {
    rivulet::testing::TestWorld world;
    MenuScene::Register(world.world.scenes);
    ASSERT_TRUE(world.LoadScene(MenuScene::kName));
    world.Step();
    const MenuButtons* row = nullptr;
    for (const auto& object : world.world.scenes.ActiveScene()->RootObjects())
        if (!row) row = object->GetComponentInChildren<MenuButtons>();
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->cloudSaves && row->sound && row->rate);
    EXPECT_TRUE(row->cloudSaves->ActiveInHierarchy());
    EXPECT_TRUE(row->cloudSaves->GetComponent<CloudSavesButton>());
    EXPECT_TRUE(row->sound->ActiveInHierarchy());
    EXPECT_TRUE(row->sound->GetComponent<MusicButton>());
    EXPECT_TRUE(row->rate->ActiveInHierarchy());
    EXPECT_TRUE(row->rate->GetComponent<RateButton>());
    // All three present: the row stays where it was laid out, the buttons left to right.
    EXPECT_LT(row->cloudSaves->transform.Position().x, row->sound->transform.Position().x);
    EXPECT_LT(row->sound->transform.Position().x, row->rate->transform.Position().x);
}

} // namespace
