// The level generator on the shipped plan (tools/levels/plan.json): each run draws every
// level of one chapter to its targets, as `rivulet-levels build` does, solving and rating
// every board it draws. The counters give the boards drawn and the time per level taken.
//
//   level_draw --benchmark_counters_tabular=true

#include "levels/LevelMaking.h"
#include "levels/LevelPlan.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rivulet;

const tools::Plan& ShippedPlan() {
    static const tools::Plan plan = [] {
        engine::Result<tools::Plan> read = tools::ReadPlan(RIVULET_LEVEL_PLAN);
        return read ? std::move(read).value() : tools::Plan{};
    }();
    return plan;
}

void DrawChapter(benchmark::State& state) {
    const auto chapter = static_cast<std::size_t>(state.range(0));
    if (chapter >= ShippedPlan().chapters.size()) {
        state.SkipWithError("the plan has no such chapter");
        return;
    }
    const tools::ChapterPlan& plan = ShippedPlan().chapters[chapter];
    double draws = 0;
    for (auto _ : state) {
        engine::Result<std::vector<tools::MadeLevel>> levels =
            tools::MakeChapter(plan, static_cast<int>(chapter));
        if (!levels) {
            state.SkipWithError(levels.error().message.c_str());
            return;
        }
        for (const tools::MadeLevel& made : levels.value())
            draws += made.drawn.draws;
    }
    const auto levels = static_cast<double>(plan.levels.size());
    state.counters["levels"] = levels;
    state.counters["draws_per_level"] = draws / levels / static_cast<double>(state.iterations());
    // Seconds per level taken, printed with its unit.
    state.counters["per_level"] = benchmark::Counter(levels, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(DrawChapter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
