#pragma once
// The whole game in a headless world, as `rivulet --headless` runs it: the start-up scene
// with the real menu and level scenes, the input system for taps and keys, and the null
// renderer counting what would be drawn. A returning player's install unless told otherwise,
// so the start opens the menu.

#include "support/TestWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <string>

namespace rivulet::testing {

class RealGame {
public:
    enum class Install { Returning, Fresh };

    explicit RealGame(Install kind = Install::Returning) : runner(install.world), input(install.world) {
        game::StartupScene::Register(install.world.scenes);
        game::MenuScene::Register(install.world.scenes);
        game::RegisterGameScenes(install.world);
        if (kind == Install::Returning) engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    }
    ~RealGame() { game::LevelStandIn::ClearChoice(); }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // Loads the start-up scene; true once its first content scene has come in and settled.
    bool Boot() {
        install.world.scenes.LoadNow(game::StartupScene::kName);
        return RunUntil([this] {
            const std::string active = ActiveScene();
            return !active.empty() && active != game::StartupScene::kName && Settled();
        });
    }

    void Step(int frames = 1) { runner.Step(frames); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / runner.FrameSeconds() + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2400) {
        return runner.RunUntil(done, maxFrames);
    }

    std::string ActiveScene() const {
        const engine::Scene* active = install.world.scenes.ActiveScene();
        return active ? active->Name() : std::string();
    }
    // No switch or fade under way.
    static bool Settled() {
        const game::SceneController* controller = game::SceneController::Instance();
        return controller && !controller->isFading() && !controller->Switching();
    }
    // A level whose water runs and whose pieces may be turned.
    static bool Playing() {
        const game::GameManager* session = game::GameManager::Instance();
        return session && session->gameRunning();
    }

    // Opens a level the way a tap on its menu button does, and waits until it plays.
    bool Open(int chapter, int level) {
        game::LevelLoader::Instance()->StartLevel(nullptr, chapter, level);
        return RunUntil([] { return Settled() && Playing(); });
    }

    void PressBack() {
        input.BackKey(true);
        Step();
        input.BackKey(false);
        Step();
    }

    TestWorld install;
    engine::HeadlessRunner runner;
    engine::InputSystem input;
};

} // namespace rivulet::testing
