#pragma once
// One run of the game in a headless world: the start-up scene, the menu and a stand-in
// level scene, stepped at 60 frames a second over a data folder that outlives the run, so
// a test can stop the game and start it again on the same install.
//
// The stand-in "LevelScene" holds only a session controller without a board or rules; the
// flow under test does not look further inside the scenes it switches.

#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <memory>
#include <string>

namespace rivulet::testing {

class GameRun {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A new process on the current data folder: the key store is read afresh.
    GameRun() {
        engine::PersistentKeys::Reload();
        world = std::make_unique<engine::World>();
        input = std::make_unique<engine::InputSystem>(*world);
        game::StartupScene::Register(world->scenes);
        game::MenuScene::Register(world->scenes);
        world->scenes.Register(std::string(game::Tags::SCENE_GAME), [](engine::Scene&) {
            engine::GameObject::Create("Session")->AddComponent<game::GameManager>();
        });
        world->scenes.Register(std::string(game::Tags::SCENE_GENERATION_ROOM),
                               [](engine::Scene&) { engine::GameObject::Create("Design room content"); });
    }
    ~GameRun() {
        input.reset();
        world.reset();
    }

    // Builds the start-up scene; its components start with the next frame.
    void Boot() { world->scenes.LoadNow(game::StartupScene::kName); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return world->RunUntil(done, maxFrames, kFrame);
    }

    std::string ActiveScene() const {
        const engine::Scene* active = world->scenes.ActiveScene();
        return active ? active->Name() : std::string();
    }
    // The scene is active and the fader has cleared: the switch is over.
    bool Settled(const std::string& scene) const {
        const game::SceneController* controller = game::SceneController::Instance();
        return ActiveScene() == scene && controller && !controller->isFading();
    }
    bool RunUntilSettled(const std::string& scene, int maxFrames = 1200) {
        return RunUntil([&] { return Settled(scene); }, maxFrames);
    }
    // For a switch that was asked for and may not have begun yet.
    bool RunUntilSwitchedTo(const std::string& scene, int maxFrames = 1200) {
        const game::SceneController* controller = game::SceneController::Instance();
        return RunUntil([&] { return controller->isFading(); }, maxFrames) &&
               RunUntilSettled(scene, maxFrames);
    }

    void PressBack() {
        input->BackKey(true);
        Step();
        input->BackKey(false);
        Step();
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::InputSystem> input;
};

} // namespace rivulet::testing
