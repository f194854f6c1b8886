// The level solver on boards full of pieces (a third of them tees, every piece scrambled),
// the hardest boards the generator makes: 10 x 10, where an answer should take well under
// 50 ms, and 16 x 16, larger than any shipped level. Each run solves the same twenty boards,
// whose searches differ a hundredfold; the counters give the mean time per board, the most
// search steps any board took, and how many boards the step limit left unanswered.
//
//   level_solver --benchmark_counters_tabular=true

#include "game/puzzle/Generator.h"
#include "game/puzzle/Solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace rivulet::puzzle;

constexpr std::uint64_t kBoards = 20;

std::vector<Board> FullBoards(int size) {
    std::vector<Board> boards;
    for (std::uint64_t seed = 1; seed <= kBoards; ++seed) {
        GeneratorOptions options;
        options.cols = size;
        options.rows = size;
        boards.push_back(GenerateBoard(options, seed).board);
    }
    return boards;
}

void SolveFullBoards(benchmark::State& state) {
    const std::vector<Board> boards = FullBoards(static_cast<int>(state.range(0)));
    std::int64_t mostSteps = 0;
    int unanswered = 0;
    for (auto _ : state) {
        for (const Board& board : boards) {
            const SolveResult result = Solve(board);
            benchmark::DoNotOptimize(result.turns);
            mostSteps = std::max(mostSteps, result.steps);
            unanswered += result.status == SolveStatus::Solved ? 0 : 1;
        }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["most_steps"] = static_cast<double>(mostSteps);
    state.counters["unanswered"] = static_cast<double>(unanswered);
    // Seconds per board, printed with its unit.
    state.counters["per_board"] =
        benchmark::Counter(static_cast<double>(boards.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SolveFullBoards)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
