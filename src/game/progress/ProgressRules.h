#pragma once
// The rules of the progress list, free of the engine: how a list reads, how a won level
// raises it, and the correction applied when a list is loaded.

#include "game/progress/LevelsData.h"

#include <functional>
#include <optional>

namespace rivulet::game {

// One won level, with what the chapter record says about its chapter.
struct LevelWin {
    int chapter = 0;
    int levelNumber = 0;
    int levelsCount = 0; // levels in the chapter
    LevelStateEnum state = LevelStateEnum::Passed;
};

class ProgressRules {
public:
    // A level past the end of its chapter's states, or in a chapter without an entry, is
    // Locked; with no progress at all, level 0 of chapter 0 is Open.
    static LevelStateEnum GetLevelState(const std::optional<ChaptersList>& chapters, int chapter, int level);

    // Records `win` and opens what it opens: the next level when the furthest level was
    // won, the next chapter when the last level of the furthest chapter was won (also
    // after the game's last chapter, which leaves one entry more than there are chapters).
    // The new state replaces the old one, even when it has fewer stars.
    // Returns false, changing nothing, when the won level has no place in the list: its
    // chapter has no entry, or its level lies beyond the chapter's states (a level reached
    // by passing over a lost one). A missing list counts as [[Open]].
    static bool RecordWin(std::optional<ChaptersList>& chapters, const LevelWin& win);

    // The last state of the last chapter marks the furthest level and must be Open; a list
    // that ends otherwise has that state reset to Open.
    static void PreventMistakenLockedLevels(ChaptersList& levels);

    // A chapter the player finished and went past holds the states it had then; when the
    // game's chapter has grown since (a release with more levels), the first of the new
    // levels opens, so the player goes on through them in order. The furthest chapter and
    // chapters not finished to their last state are left alone. Returns whether one opened.
    static bool OpenLevelsAddedToFinishedChapters(ChaptersList& levels,
                                                  const std::function<int(int)>& levelsCount);

    // `chapter` clamped to 0 .. totalChapters - 1 (to 0 when there are no chapters).
    static int ClampChapter(int chapter, int totalChapters);
};

} // namespace rivulet::game
