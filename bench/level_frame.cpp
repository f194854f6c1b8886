// The CPU cost of one frame of the real level scene, headless (the null renderer assembles
// every frame as a window would), on an 8 x 6 level and on a 40 x 40 one. A frame of the big
// board should cost about its share of pieces more, not more per piece: compare "us/piece".
//
//   level_frame --benchmark_counters_tabular=true
//
// Playing: a piece is tapped every few frames, so turns, drains and fills keep running.
// AtRest: nobody taps; the water has settled and the spills keep falling.

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/LevelAsset.h"
#include "game/rules/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#ifndef RIVULET_BENCH_LEVELS_DIR
#error "RIVULET_BENCH_LEVELS_DIR names the folder of the benchmark levels"
#endif

namespace {

using namespace rivulet;

constexpr int kFramesBetweenTaps = 6;
constexpr int kSettleFrames = 600;

std::optional<game::LevelAsset> ReadLevel(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(RIVULET_BENCH_LEVELS_DIR) / (name + ".json");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    auto json = engine::Resources::ParseJson(text.str(), path.string());
    if (!json) return std::nullopt;
    auto record = game::LevelAsset::FromJson(json.value(), path.string());
    if (!record) return std::nullopt;
    return std::move(record).value();
}

// The level scene opened on its own, as `rivulet --headless --level` opens it.
struct LevelRun {
    engine::World world;
    engine::HeadlessRunner runner{world};
    engine::InputSystem input{world};
    std::vector<game::Shape*> pieces;
    size_t nextTap = 0;

    bool Open(const game::LevelAsset& level) {
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetSize({1280, 720});
        game::RegisterGameScenes(world);
        game::LevelStandIn::ChooseLevel(level);
        world.scenes.LoadNow(game::LevelScene::kName);
        const bool running = runner.RunUntil(
            [] {
                const game::GameManager* session = game::GameManager::Instance();
                return session && session->gameRunning();
            },
            kSettleFrames);
        if (!running) return false;
        for (const auto& cell : game::BoardManager::Instance()->boardCellList)
            if (auto* shape = cell->GetComponentInChildren<game::Shape>()) pieces.push_back(shape);
        return !pieces.empty();
    }

    void TapNext() {
        pieces[nextTap]->OnClick();
        // Far apart on the board, so turns and drains land all over it.
        nextTap = (nextTap + 97) % pieces.size();
    }
};

void LevelFrame(benchmark::State& state, const char* levelName, bool playing) {
    const std::optional<game::LevelAsset> level = ReadLevel(levelName);
    if (!level) {
        state.SkipWithError("the benchmark level cannot be read");
        return;
    }
    auto run = std::make_unique<LevelRun>();
    if (!run->Open(*level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    if (!playing) run->runner.Step(kSettleFrames);
    int frame = 0;
    for (auto _ : state) {
        if (playing && ++frame % kFramesBetweenTaps == 0) run->TapNext();
        run->runner.Step();
    }
    const double pieces = static_cast<double>(level->Cols * level->Rows);
    state.counters["pieces"] = pieces;
    state.counters["us/piece"] = benchmark::Counter(pieces, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    state.counters["drawn"] = static_cast<double>(run->runner.Renderer().FramesDrawn());
    run.reset();
    game::LevelStandIn::ClearChoice();
}

BENCHMARK_CAPTURE(LevelFrame, Playing_8x6, "Level_8x6", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Playing_40x40, "Level_40x40", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, AtRest_8x6, "Level_8x6", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, AtRest_40x40, "Level_40x40", false)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
