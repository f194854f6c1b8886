#pragma once
// Pieces that hold water, for the network's tests: the board kit's pieces with the game's
// own water surface (straight, corner or tee tables), filling driver, fill counter and a
// pooled waterfall. A channel's exits are placed on the sides the puzzle model gives its type
// and labelled with the directions of the surface's tables, so that the runtime and the pure
// model can be compared on the same board.

#include "game/board/BoardKit.h"
#include "game/puzzle/Flow.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rivulet::game {
class WaterMeshAnim;
}

namespace rivulet::testing {

// A piece of `type` (1..9) with water; specials are straights.
engine::ObjectTemplate WetPiece(game::ShapeTypeEnum type);
// The border source and outlet piece with water.
engine::ObjectTemplate WetBorderPiece();
// The curtain and spray every wet piece spills with.
const engine::ObjectTemplate& KitWaterfall();

// A board scene whose cells hold wet pieces, listening to the network's events.
class WaterScene : public BoardScene {
public:
    explicit WaterScene(float frameTime = 1.0f / 60.0f);

    // "fall on", "fall off", "exit found", "exit lost", "connected", "finish <entry> ...".
    std::vector<std::string> events;
    int Count(const std::string& event) const;

    // The sky clears: the water starts and turns are allowed.
    void StartWater();
    // Steps until no fill is rising and nothing has changed for a while; false when it never
    // settled within `maxFrames`.
    bool Settle(int maxFrames = 4000);

    game::WaterMeshAnim* SurfaceAt(int entry) const;
    // The exit of entry `entry`'s piece that faces `side` on the board.
    game::ModuleConnector* ExitFacing(int entry, puzzle::Side side) const;

    // Every exit that holds water (flowing or spilling), spilling ones, as (entry, board side).
    using ExitSet = std::set<std::pair<int, int>>;
    ExitSet Wet() const;
    ExitSet Spilling() const;

private:
    ExitSet ExitsWhere(const std::function<bool(const game::ModuleConnector&)>& holds) const;
};

// The same sets from the pure model.
WaterScene::ExitSet ToSet(const std::vector<puzzle::ExitRef>& exits);

} // namespace rivulet::testing
