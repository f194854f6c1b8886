// The water network at work: a complete flood of every piece of a board, the CPU time of one
// frame while water flows (simulation and frame assembly for the null renderer), and the
// partner lookups the flood is made of, indexed against a scan of the exit list.

#include "board_fixtures.h"

#include "engine/app/HeadlessRunner.h"
#include "game/board/AbstractShape.h"
#include "game/board/ModuleConnector.h"

#include <deque>
#include <unordered_set>

#include <benchmark/benchmark.h>

namespace {

using rivulet::bench::BenchScene;
using rivulet::bench::CombLevel;
using rivulet::game::ConnectionManager;
using rivulet::game::ModuleConnector;

// From the water's start until every fill has ended, on a comb that waters every piece.
void FloodComplete(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const rivulet::game::LevelAsset level = CombLevel(cols, rows);
    BenchScene scene;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Load(level);
        state.ResumeTiming();
        frames = scene.Flood();
    }
    const double pieces = static_cast<double>(cols * rows);
    state.counters["frames"] = frames;
    state.counters["pieces"] = pieces;
    state.counters["us/piece"] = benchmark::Counter(pieces, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(FloodComplete)
    ->Args({8, 6})
    ->Args({10, 10})
    ->Args({20, 20})
    ->Args({40, 40})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The network's own share of a flood, without the frames in between: every exit of every
// piece the water enters is reported as full at once, as the surfaces would report them one
// by one, and the network passes the water on. Lookups, path bookkeeping and the fills it asks
// for are all here; the time per piece stays flat as the board grows.
void FloodNetworkOnly(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const rivulet::game::LevelAsset level = CombLevel(cols, rows);
    BenchScene scene;
    std::size_t reached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Load(level);
        state.ResumeTiming();
        ConnectionManager& network = *scene.network;
        network.StartWaterFromZeroConnector();
        std::deque<rivulet::game::AbstractShape*> entered;
        std::unordered_set<const rivulet::game::AbstractShape*> seen;
        if (network.zeroConnector) entered.push_back(network.zeroConnector->Piece());
        while (!entered.empty()) {
            rivulet::game::AbstractShape* piece = entered.front();
            entered.pop_front();
            if (!seen.insert(piece).second) continue;
            for (ModuleConnector* exit : piece->GetExits()) {
                network.OnConnectorFilled(exit, 1.0f);
                ModuleConnector* partner = network.FindTheSameConnector(exit, network.modules());
                if (partner && partner->IsValve()) entered.push_back(partner->Piece());
            }
        }
        reached = network.path().size();
    }
    const double pieces = static_cast<double>(cols * rows);
    state.counters["path"] = static_cast<double>(reached);
    state.counters["us/piece"] = benchmark::Counter(pieces, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(FloodNetworkOnly)
    ->Args({8, 6})
    ->Args({20, 20})
    ->Args({40, 40})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One frame while the water runs along every row of a 40 x 40 comb at once.
void FrameWhileWaterFlows(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const rivulet::game::LevelAsset level = CombLevel(side, side);
    BenchScene scene;
    rivulet::engine::HeadlessRunner runner(scene.world, BenchScene::kFrame);
    scene.Load(level);
    scene.network->OnSkyBecomeClear();
    // Until the water has reached the top row: from then on every row fills at once.
    while (scene.network->waterAnimsCounter < side / 2)
        runner.Step();
    int running = 0;
    for (auto _ : state) {
        runner.Step();
        running = scene.network->waterAnimsCounter;
        if (running == 0) {
            state.PauseTiming();
            scene.Load(level);
            scene.network->OnSkyBecomeClear();
            while (scene.network->waterAnimsCounter < side / 2)
                runner.Step();
            state.ResumeTiming();
        }
    }
    state.counters["fills"] = running;
}
BENCHMARK(FrameWhileWaterFlows)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

// Every exit's partner on the board, as the network finds it and as a scan would.
void PartnerLookups(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool indexed = state.range(1) != 0;
    BenchScene scene;
    scene.Load(CombLevel(side, side));
    const ConnectionManager& network = *scene.network;
    const ConnectionManager::ExitList copy = network.modules(); // a list the index does not know
    const ConnectionManager::ExitList& list = indexed ? network.modules() : copy;
    for (auto _ : state)
        for (const auto& exit : network.modules())
            benchmark::DoNotOptimize(network.FindTheSameConnector(exit.get(), list));
    state.counters["exits"] = static_cast<double>(network.modules().size());
    state.SetLabel(indexed ? "indexed" : "scan");
}
BENCHMARK(PartnerLookups)
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({40, 1})
    ->Args({40, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
