#pragma once
// The session controller of a level scene: the gate for the player's taps, the design-room
// mark, the restart signal, and the way to the level's rules.
//
// This is the part of the controller that the board and the water network read. The level
// start, the win and loss handling and the dialog choices join it as the session grows; until
// then whoever builds a level scene builds the board and starts the water itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class GameModeManager;

class GameManager : public engine::Behaviour {
public:
    // Starts before the network (which reads the board this controller builds) and before
    // the rules.
    static constexpr int kExecutionOrder = -200;

    // The single controller of the running level scene, or null outside one. The first one
    // made claims it; a later one destroys its own object.
    static GameManager* Instance();

    // Raised in the middle of a restart, after the board has been reset and drained; the
    // water network rebuilds its connections here.
    engine::Event<> RestartEvent;

    // The level's rules, set when the scene is built; null in a scene without rules.
    engine::Ref<GameModeManager> _gameModeManager;
    GameModeManager* gameModeManager() const { return _gameModeManager.get(); }

    // True while the player may turn pieces: from the sky-clear until the level ends.
    bool gameRunning() const { return gameRunning_; }
    void SetGameRunning(bool running) { gameRunning_ = running; }

    // A level played inside the design room. Nothing in ordinary play sets it; a design-room
    // scene sets it before the controller starts.
    bool IsGenerationRoom() const { return isGenerationRoom_; }
    void SetIsGenerationRoom(bool generationRoom) { isGenerationRoom_ = generationRoom; }

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GameManager> instance_;
    bool gameRunning_ = false;
    bool isGenerationRoom_ = false;
};

} // namespace rivulet::game
