// The start-up scene compiles the game's shader variants once its first frame is drawn.
#include "support/TestWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/World.h"
#include "game/power/ShaderVariantsLoader.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;

// The collection must still be cold after the load and warm after one step, which ties the warm-up
// to a drawn frame and not to the load itself.
TEST(ShaderVariantsLoader, TheStartUpSceneWarmsUpEveryBuiltInVariantAfterItsFirstFrame) {
    rivulet::testing::TestWorld install;
    engine::HeadlessRunner runner(install.world);
    game::StartupScene::Register(install.world.scenes);
    game::MenuScene::Register(install.world.scenes);
    install.world.scenes.LoadNow(game::StartupScene::kName);
    const auto loaders = install.world.FindObjectsOfType<game::ShaderVariantsLoader>();
    // This has to stop the test, because front() on an empty list is undefined.
    ASSERT_EQ(loaders.size(), 1u);
    const auto collection = loaders.front()->shaderVariantCollection;
    ASSERT_NE(collection, nullptr);
    // Only the sizes are compared, so a scene listing too few variants fails here.
    EXPECT_EQ(collection->variants.size(), engine::ShaderVariantCollection::AllBuiltIn()->variants.size());
    EXPECT_FALSE(collection->IsWarmedUp());
    runner.Step();
    EXPECT_TRUE(collection->IsWarmedUp());
}

} // namespace
