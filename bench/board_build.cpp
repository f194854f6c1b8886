// Building a board from its record with the game's own templates: every cell, piece, water
// surface and exit, the source and outlet marks, and the network's graph that follows it.

#include "board_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

using rivulet::bench::BenchScene;
using rivulet::bench::CombLevel;

void BoardBuild(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const rivulet::game::LevelAsset level = CombLevel(cols, rows);
    BenchScene scene;
    for (auto _ : state) {
        // Each load replaces the board before; the old cells go at the end of the frame.
        scene.board->LoadFromLevelAsset(level);
        state.PauseTiming();
        scene.world.Step(BenchScene::kFrame);
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(level.LevelGrid.size());
    state.counters["exits"] = static_cast<double>(scene.network->modules().size());
    state.counters["us/cell"] =
        benchmark::Counter(static_cast<double>(level.LevelGrid.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BoardBuild)->Args({8, 6})->Args({20, 20})->Args({40, 40})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
