#pragma once
// The rules beside a bare water network and session controller, with no board: tests drive
// the network's events and counters by hand, which is all the rules ever see of the water.
// Everything the rules raise is recorded in order.

#include "engine/core/GameObject.h"
#include "game/board/BoardManager.h"
#include "game/core/LevelAsset.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/water/ConnectionManager.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace rivulet::testing {

inline game::LevelFeatures Steps(int turns) {
    return {game::GameModesEnum::LimitedSteps, turns, 0};
}
inline game::LevelFeatures Water(int ticks) {
    return {game::GameModesEnum::LimitedWater, 0, ticks};
}
inline game::LevelFeatures Simple() {
    return {game::GameModesEnum::Simple, 0, 0};
}

class RulesBench {
public:
    // Frames of 0.05 s, so that the 0.5 s water ticks fall on whole frames.
    explicit RulesBench(game::LevelFeatures features, float frameTime = 0.05f) : test(frameTime) {
        board = engine::GameObject::Create("Board")->AddComponent<game::BoardManager>();
        game::LevelAsset record;
        record.LevelFeatures = features;
        board->SetLevel(record);
        session = engine::GameObject::Create("Session")->AddComponent<game::GameManager>();
        network = engine::GameObject::Create("Network")->AddComponent<game::ConnectionManager>();
        rules = engine::GameObject::Create("Rules")->AddComponent<game::GameModeManager>();
        session->_gameModeManager = rules;
        rules->WinGameEvent.Subscribe([this](game::GameModesEnum mode) {
            log.push_back("win " + std::to_string(static_cast<int>(mode)));
        });
        rules->GameOverEvent.Subscribe([this] { log.push_back("lose"); });
        rules->StepTickEvent.Subscribe(
            [this](int max, int count) { log.push_back("steps " + Pair(max, count)); });
        rules->WaterTickEvent.Subscribe(
            [this](int max, int count) { log.push_back("water " + Pair(max, count)); });
        test.Step(); // every Start
    }

    // The level becomes playable, as the clearing sky makes it.
    void Play() { rules->OnSkyBecomeClear(); }
    void Turn(game::RotationType type = game::RotationType::Normal) {
        network->FinishRotateEvent.Raise(nullptr, type);
    }
    void Undo() { Turn(game::RotationType::Undo); }
    void WaterfallOn(int count = 1) {
        for (int i = 0; i < count; ++i)
            network->WaterFallTurnedOnEvent.Raise();
    }
    void WaterfallOff(int count = 1) {
        for (int i = 0; i < count; ++i)
            network->WaterFallTurnOffEvent.Raise();
    }
    void SetFills(int running) { network->waterAnimsCounter = running; }
    void ReachExit() { network->ExitFoundEvent.Raise(); }
    void LoseExit() { network->ExitLostEvent.Raise(); }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& line : log)
            n += line == entry;
        return n;
    }

    TestWorld test;
    game::BoardManager* board = nullptr;
    game::GameManager* session = nullptr;
    game::ConnectionManager* network = nullptr;
    game::GameModeManager* rules = nullptr;
    std::vector<std::string> log;

private:
    static std::string Pair(int max, int count) { return std::to_string(max) + "/" + std::to_string(count); }
};

} // namespace rivulet::testing
