#pragma once
// Boards for the board and flood benchmarks: the game's own cell and piece templates in a
// headless world, and level records that are cheap to describe at any size.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/board/BoardManager.h"
#include "game/core/LevelAsset.h"
#include "game/puzzle/Generator.h"
#include "game/scenes/BoardTemplates.h"
#include "game/water/ConnectionManager.h"

#include <memory>

namespace rivulet::bench {

// Every cell of a cols x rows board and its ring, column by column, all Empty.
inline game::LevelAsset BlankLevel(int cols, int rows) {
    game::LevelAsset level;
    level.Cols = cols;
    level.Rows = rows;
    for (int x = -1; x <= cols; ++x)
        for (int z = -1; z <= rows; ++z) {
            game::CellRecord cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
            level.LevelGrid.push_back(cell);
        }
    return level;
}

inline game::CellRecord& CellAt(game::LevelAsset& level, int x, int z) {
    return level.LevelGrid[static_cast<std::size_t>((x + 1) * (level.Rows + 2) + (z + 1))];
}

inline void Put(game::LevelAsset& level, int x, int z, game::ShapeTypeEnum type, int quarter,
                game::LinkTypeEnum link = game::LinkTypeEnum::Regular) {
    game::CellRecord& cell = CellAt(level, x, z);
    cell.ShapeType = type;
    cell.Rotation = {0.0f, 90.0f * static_cast<float>(quarter), 0.0f};
    cell.LinkType = link;
}

// A comb that waters every piece: the source feeds a trunk of tees up column 0, and every row
// runs off to the right in straights, spilling over the far edge. Water reaches the rows one
// after another and then runs along all of them at once.
inline game::LevelAsset CombLevel(int cols, int rows) {
    using game::ShapeTypeEnum;
    game::LevelAsset level = BlankLevel(cols, rows);
    Put(level, -1, 0, ShapeTypeEnum::Straight, 1, game::LinkTypeEnum::In);
    for (int z = 0; z < rows; ++z) {
        Put(level, 0, z, ShapeTypeEnum::Tee, z == 0 ? 0 : 1); // -x, +z, +x at the foot; -z, +z, +x above
        for (int x = 1; x < cols; ++x)
            Put(level, x, z, ShapeTypeEnum::Straight, 1);
    }
    return level;
}

// A headless level scene holding a board and its network.
struct BenchScene {
    engine::World world;
    game::BoardManager* board = nullptr;
    game::ConnectionManager* network = nullptr;

    BenchScene() {
        game::BoardTemplates::RegisterAll();
        board = engine::GameObject::Create("Board manager")->AddComponent<game::BoardManager>();
        board->cellTemplate = game::BoardTemplates::InnerCell();
        board->borderCellTemplate = game::BoardTemplates::BorderCell();
        network = engine::GameObject::Create("Network")->AddComponent<game::ConnectionManager>();
        world.Step(kFrame);
    }

    // Builds the board and lets every component start; the network follows the new board.
    void Load(const game::LevelAsset& level) {
        board->LoadFromLevelAsset(level);
        world.Step(kFrame);
    }

    // Starts the water and steps until it has settled; returns the frames it took.
    int Flood(int maxFrames = 100000) {
        network->OnSkyBecomeClear();
        int quiet = 0;
        std::size_t lastPath = 0;
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Step(kFrame);
            const std::size_t path = network->path().size();
            quiet = (path != lastPath || network->waterAnimsCounter != 0) ? 0 : quiet + 1;
            lastPath = path;
            if (quiet >= 10) return frame;
        }
        return maxFrames;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
};

} // namespace rivulet::bench
