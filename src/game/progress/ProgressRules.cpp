/*
 * Reads and edits the progress list, in which each chapter holds states only for the levels
 * reached so far, so the length of a chapter's states is itself progress. RecordWin is the step
 * that extends the list as levels are won; the two correcting functions repair or extend a list in
 * place. Nothing is kept between calls.
 */
#include "game/progress/ProgressRules.h"

#include <algorithm>

namespace rivulet::game {

LevelStateEnum ProgressRules::GetLevelState(const std::optional<ChaptersList>& chapters, int chapter,
                                            int level) {
    if (!chapters) return chapter == 0 && level == 0 ? LevelStateEnum::Open : LevelStateEnum::Locked;
    if (chapter < 0 || level < 0 || static_cast<size_t>(chapter) >= chapters->size())
        return LevelStateEnum::Locked;
    const std::vector<LevelStateEnum>& states = (*chapters)[static_cast<size_t>(chapter)].LevelsState;
    return static_cast<size_t>(level) < states.size() ? states[static_cast<size_t>(level)]
                                                      : LevelStateEnum::Locked;
}

bool ProgressRules::RecordWin(std::optional<ChaptersList>& chapters, const LevelWin& win) {
    // All changes go to a copy, so the early returns leave the caller's list as it was, and a
    // missing list stays missing.
    ChaptersList staged = chapters.value_or(ChaptersList{LevelsData{{LevelStateEnum::Open}, ""}});
    if (win.levelsCount <= 0 || win.chapter < 0 || static_cast<size_t>(win.chapter) >= staged.size())
        return false;
    std::vector<LevelStateEnum>& states = staged[static_cast<size_t>(win.chapter)].LevelsState;
    // The check above ensures at least one level, as std::clamp needs an upper bound no lower than
    // the lower one.
    const int index = std::clamp(win.levelNumber, 0, win.levelsCount - 1);
    if (static_cast<size_t>(index) >= states.size()) return false;

    states[static_cast<size_t>(index)] = win.state;
    const bool lastOfChapter = win.levelNumber + 1 == win.levelsCount;
    const bool furthestChapter = static_cast<size_t>(win.chapter) + 1 == staged.size();
    // With 10 levels and 3 states, winning level 2 appends an Open level 3, while replaying level
    // 0 appends nothing. Winning level 9 adds a chapter only while this chapter is the last entry,
    // so a replay does not add another.
    if (lastOfChapter && furthestChapter)
        staged.push_back(LevelsData{{LevelStateEnum::Open}, ""});
    else if (!lastOfChapter && states.size() == static_cast<size_t>(win.levelNumber) + 1)
        states.push_back(LevelStateEnum::Open);
    chapters = std::move(staged);
    return true;
}

void ProgressRules::PreventMistakenLockedLevels(ChaptersList& levels) {
    if (levels.empty() || levels.back().LevelsState.empty()) return;
    levels.back().LevelsState.back() = LevelStateEnum::Open;
}

bool ProgressRules::OpenLevelsAddedToFinishedChapters(ChaptersList& levels,
                                                      const std::function<int(int)>& levelsCount) {
    if (!levelsCount) return false;
    bool opened = false;
    // Written as chapter + 1 because size() - 1 would wrap around on an empty list.
    for (size_t chapter = 0; chapter + 1 < levels.size(); ++chapter) {
        std::vector<LevelStateEnum>& states = levels[chapter].LevelsState;
        const bool finished =
            !states.empty() && std::all_of(states.begin(), states.end(), [](LevelStateEnum state) {
                return ToInt(state) >= ToInt(LevelStateEnum::Passed);
            });
        // With 10 passed states and 12 levels, one state is added for level 10; RecordWin opens
        // level 11 once that is won.
        if (!finished || static_cast<int>(states.size()) >= levelsCount(static_cast<int>(chapter))) continue;
        states.push_back(LevelStateEnum::Open);
        opened = true;
    }
    return opened;
}

int ProgressRules::ClampChapter(int chapter, int totalChapters) {
    // The inner max keeps the upper bound at 0 when there are no chapters, where std::clamp would
    // otherwise get bounds in the wrong order.
    return std::clamp(chapter, 0, std::max(0, totalChapters - 1));
}

} // namespace rivulet::game
