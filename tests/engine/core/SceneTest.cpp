/*
 * Follows one scene from registration through a background load to its unloading, with a second
 * object that is kept out of the unload.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace rivulet::engine;

namespace {

TEST(SceneManagerTest, AsyncLoadReportsProgressThenBuildsAndUnloadDestroys) {
    World world;
    world.scenes.Register("Menu", [](Scene&) { GameObject::Create("menu-root"); });
    auto load = world.scenes.LoadAsync("Menu");
    ASSERT_TRUE(load);
    std::vector<float> progress;
    while (!load->isDone) {
        progress.push_back(load->progress);
        // The load advances with world steps, so without this the loop would never end.
        world.Step(0.02f);
    }
    ASSERT_GE(progress.size(), 2u);
    for (float p : progress)
        EXPECT_LE(p, 0.9f);
    Scene* menu = world.scenes.GetSceneByName("Menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->RootCount(), 1);
    // Held as a Ref because unloading destroys the object, and a raw pointer could not be asked
    // afterwards.
    Ref<GameObject> root(menu->RootObjects()[0]);

    GameObject* kept = GameObject::Create("kept");
    world.DontDestroyOnLoad(kept);
    auto unload = world.scenes.UnloadAsync("Menu");
    world.Step(0.02f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(root);
    EXPECT_EQ(world.scenes.GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(kept->GetScene(), &world.scenes.PersistentScene());
    // An unregistered name gives a null request, so callers must check before reading isDone.
    EXPECT_EQ(world.scenes.LoadAsync("Nowhere"), nullptr);
}

} // namespace
