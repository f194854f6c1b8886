/*
 * Turns plans into finished levels. MakeLevel draws a board that meets the targets and derives the
 * budget, the level record and the solution record from that one draw. MakeChapter calls it for
 * the plans in order, gives up at the first that fails, then sorts and renumbers, so the ids
 * MakeLevel writes are provisional until the sort is done.
 */
#include "LevelMaking.h"

#include "LevelBudgets.h"
#include "LevelSolving.h"

#include "game/core/LevelBoard.h"

#include <algorithm>

namespace rivulet::tools {

namespace {

void Renumber(MadeLevel& made, int chapter, int number) {
    made.level.id = {chapter, number};
    made.solution.id = {chapter, number};
}

} // namespace

engine::Result<MadeLevel> MakeLevel(const LevelPlan& plan, int chapter, int number) {
    puzzle::DrawFailure failure;
    std::optional<puzzle::DrawnLevel> drawn = puzzle::DrawLevel(plan.targets, plan.seed, &failure);
    if (!drawn)
        return engine::Error{"no board of " + std::to_string(failure.draws) +
                             " drawn meets the targets; most were turned down because " + failure.commonest};
    MadeLevel made;
    made.idea = plan.idea;
    made.level = LevelRecordOf(drawn->board, chapter, number);
    made.level.LevelFeatures =
        BudgetFor(plan.mode, drawn->board, drawn->answer.quarters, drawn->answer.turns);
    puzzle::Board answer = drawn->board;
    answer.SetQuarters(drawn->answer.quarters);
    made.solution = game::MakeSolutionRecord(made.level, answer);
    // Moved last, because the lines above still read the drawn board and its answer.
    made.drawn = std::move(*drawn);
    return made;
}

engine::Result<std::vector<MadeLevel>> MakeChapter(const ChapterPlan& plan, int chapter) {
    std::vector<MadeLevel> levels;
    for (std::size_t i = 0; i < plan.levels.size(); ++i) {
        engine::Result<MadeLevel> made = MakeLevel(plan.levels[i], chapter, static_cast<int>(i));
        if (!made)
            return engine::Error{plan.name + " level " + std::to_string(i) +
                                 (plan.levels[i].idea.empty() ? "" : " (" + plan.levels[i].idea + ")") +
                                 ": " + made.error().message};
        levels.push_back(std::move(made).value());
    }
    // Capped so that a keepFirst beyond the list keeps the whole plan order instead of running
    // past the end. With keepFirst 2, scores 9, 1, 7, 3 become 9, 1, 3, 7; equal scores stay in
    // plan order.
    const auto kept =
        static_cast<std::ptrdiff_t>(std::min(levels.size(), static_cast<std::size_t>(plan.keepFirst)));
    std::stable_sort(levels.begin() + kept, levels.end(), [](const MadeLevel& a, const MadeLevel& b) {
        return a.drawn.difficulty.score < b.drawn.difficulty.score;
    });
    // Level and solution must carry the same id, so both take the sorted position.
    for (std::size_t i = 0; i < levels.size(); ++i)
        Renumber(levels[i], chapter, static_cast<int>(i));
    return levels;
}

} // namespace rivulet::tools
