#pragma once
// What a level scene opened on its own needs until the start-up scene is there to provide it:
// the level's surroundings and the board built from the level chosen with OpenLevel (when no
// level loader hands one over), and the water started once the network has read the board (when no clouds
// will clear to start it). With the start-up scene loaded it does nothing: the session controller builds the
// board and the clearing sky starts the water.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/LevelAsset.h"

#include <optional>

namespace rivulet::game {

class BoardManager;

class LevelStandIn : public engine::Behaviour {
public:
    // After the board's own start-up, before the session controller and the network.
    static constexpr int kExecutionOrder = -250;

    // The board to build; set when the scene is built.
    engine::Ref<BoardManager> board;

    // The level the next stand-in builds; replaces any earlier choice.
    static void ChooseLevel(LevelAsset level);
    static const LevelAsset* ChosenLevel();
    static void ClearChoice();

    // Whether this stand-in built the board and started the water.
    bool BuiltBoard() const { return builtBoard_; }
    bool StartedWater() const { return startedWater_; }

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;

private:
    void PlaceScenery(const LevelAsset& level);
    engine::Routine StartWaterOnceNetworkIsUp();

    static inline std::optional<LevelAsset> chosen_;
    bool builtBoard_ = false;
    bool startedWater_ = false;
};

} // namespace rivulet::game
