// The water on the game's own pieces: building a board, flooding it completely, and the
// cost of one frame while water flows. Boards are fields of tees at random orientations
// with the source on the left edge and the outlet on the right, so the water reaches most
// of the board and many channels fill at once.
//
//   water_flood --benchmark_counters_tabular=true

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/BoardManager.h"
#include "game/core/LevelAsset.h"
#include "game/rules/GameManager.h"
#include "game/scenes/BoardTemplates.h"
#include "game/water/ConnectionManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace rivulet;

constexpr float kFrame = 1.0f / 30.0f;

game::LevelAsset TeeField(int cols, int rows, unsigned seed) {
    game::LevelAsset level;
    level.Cols = cols;
    level.Rows = rows;
    std::mt19937 random(seed);
    const int middle = rows / 2;
    for (int x = -1; x <= cols; ++x)
        for (int z = -1; z <= rows; ++z) {
            game::CellRecord cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
            const bool inner = x >= 0 && x < cols && z >= 0 && z < rows;
            if (inner) {
                cell.ShapeType = game::ShapeTypeEnum::Tee;
                cell.Rotation.y = 90.0f * static_cast<float>(random() % 4);
            } else if (z == middle && (x == -1 || x == cols)) {
                cell.ShapeType = game::ShapeTypeEnum::Straight;
                cell.LinkType = x == -1 ? game::LinkTypeEnum::In : game::LinkTypeEnum::Out;
                cell.Rotation.y = x == -1 ? 90.0f : 270.0f;
            }
            level.LevelGrid.push_back(cell);
        }
    return level;
}

// A level scene's board, network and session, without camera, rules or scenery.
struct FloodWorld {
    FloodWorld() {
        engine::Log::SetConsoleEnabled(false);
        game::BoardTemplates::RegisterAll();
        engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        board = engine::GameObject::Create("Board")->AddComponent<game::BoardManager>();
        board->cellTemplate = game::BoardTemplates::InnerCell();
        board->borderCellTemplate = game::BoardTemplates::BorderCell();
        network = engine::GameObject::Create("Network")->AddComponent<game::ConnectionManager>();
    }

    void Load(const game::LevelAsset& level) {
        board->LoadFromLevelAsset(level);
        world.Step(kFrame);
    }

    // Steps until no fill rises and the path has stood still for a while; the frames stepped.
    int Settle() {
        int frames = 0;
        int quiet = 0;
        size_t lastPath = network->path().size();
        while (quiet < 20 && frames < 20000) {
            world.Step(kFrame);
            ++frames;
            const bool moved = network->path().size() != lastPath || network->waterAnimsCounter != 0;
            lastPath = network->path().size();
            quiet = moved ? 0 : quiet + 1;
        }
        return frames;
    }

    engine::World world;
    game::BoardManager* board = nullptr;
    game::ConnectionManager* network = nullptr;
};

// A board built into a fresh scene, as a level starts.
void BuildBoard(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const game::LevelAsset level = TeeField(cols, rows, 7);
    for (auto _ : state) {
        state.PauseTiming();
        auto flood = std::make_unique<FloodWorld>();
        state.ResumeTiming();
        flood->Load(level);
        state.PauseTiming();
        flood.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = cols * rows;
}

// A second board loaded over the first: the old cells go at the end of the frame.
void RebuildBoard(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const game::LevelAsset level = TeeField(cols, rows, 7);
    FloodWorld flood;
    flood.Load(level);
    for (auto _ : state)
        flood.Load(level);
    state.counters["pieces"] = cols * rows;
}

void Flood(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const game::LevelAsset level = TeeField(cols, rows, 7);
    int frames = 0;
    size_t wet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto flood = std::make_unique<FloodWorld>();
        flood->Load(level);
        state.ResumeTiming();
        flood->network->OnSkyBecomeClear();
        frames = flood->Settle();
        wet = flood->network->path().size();
        state.PauseTiming();
        flood.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = cols * rows;
    state.counters["frames"] = frames;
    state.counters["path"] = static_cast<double>(wet);
}

// One frame while water flows: the flood is restarted (outside the timing) whenever it settles.
void FrameWhileFlowing(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const game::LevelAsset level = TeeField(cols, rows, 7);
    auto flood = std::make_unique<FloodWorld>();
    flood->Load(level);
    flood->network->OnSkyBecomeClear();
    int rising = 0;
    for (auto _ : state) {
        flood->world.Step(kFrame);
        rising += flood->network->waterAnimsCounter;
        if (flood->network->waterAnimsCounter == 0) {
            state.PauseTiming();
            flood = std::make_unique<FloodWorld>();
            flood->Load(level);
            flood->network->OnSkyBecomeClear();
            state.ResumeTiming();
        }
    }
    state.counters["rising fills"] = benchmark::Counter(rising, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BuildBoard)->Args({8, 6})->Args({20, 20})->Args({40, 40})->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildBoard)->Args({8, 6})->Args({40, 40})->Unit(benchmark::kMillisecond);
BENCHMARK(Flood)->Args({8, 6})->Args({20, 20})->Args({40, 40})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FrameWhileFlowing)->Args({8, 6})->Args({40, 40})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
