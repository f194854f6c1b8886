/*
 * Hands the world, or its scene list, to each scene's own registration; call it before loading a
 * scene by name, as StartGame does.
 */
#include "app/SceneList.h"

#include "engine/app/TestScene.h"
#include "engine/core/World.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

namespace rivulet::app {

void RegisterScenes(engine::World& world) {
    game::RegisterGameScenes(world);
    game::StartupScene::Register(world.scenes);
    game::MenuScene::Register(world.scenes);
    engine::TestScene::Register(world.scenes);
}

} // namespace rivulet::app
