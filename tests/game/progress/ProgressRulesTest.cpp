/*
 * Checks the rules that turn wins and loaded saves into a chapter list. The list holds states only
 * as far as the player has come, so a level beyond its end reads as locked, and no list at all is
 * a fresh install. RecordWin writes a won level and opens what follows it, two repair functions
 * adjust a list in place after loading, and the lookups answer for positions outside the list or
 * the game. Indices of chapters and levels count from 0.
 */
#include "game/progress/ProgressRules.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using L = LevelStateEnum;

LevelsData Chapter(std::vector<L> states) {
    return LevelsData{std::move(states), ""};
}

// A chapter of three levels, played from a fresh install.
TEST(ProgressRules, WorkedExampleOfOneChapter) {
    std::optional<ChaptersList> progress;
    // The win is given as chapter, level, number of levels in that chapter, and new state. A
    // failed ASSERT leaves only this lambda, so the comparisons after it still run.
    const auto win = [&](int level, L state) {
        ASSERT_TRUE(ProgressRules::RecordWin(progress, {0, level, 3, state}));
    };
    win(0, L::TwoStars);
    EXPECT_EQ(progress, (ChaptersList{Chapter({L::TwoStars, L::Open})}));
    win(1, L::Passed);
    EXPECT_EQ(progress, (ChaptersList{Chapter({L::TwoStars, L::Passed, L::Open})}));
    // Level 2 is the last of three, so the next open level goes into a new chapter instead of a
    // fourth slot here.
    win(2, L::ThreeStars);
    EXPECT_EQ(progress, (ChaptersList{Chapter({L::TwoStars, L::Passed, L::ThreeStars}), Chapter({L::Open})}));
    win(0, L::OneStar);
    EXPECT_EQ(progress, (ChaptersList{Chapter({L::OneStar, L::Passed, L::ThreeStars}), Chapter({L::Open})}));
}

struct WinCase {
    const char* what;
    ChaptersList before;
    LevelWin win;
    ChaptersList after;
};

TEST(ProgressRules, WinsOpenWhatTheyReach) {
    // A win opens something only when it is on the last entry of the last chapter in the list. In
    // the final case level 7 of a two-level chapter is written at index 1, but unlike a win of
    // level 1 itself it opens no new chapter.
    const std::vector<WinCase> cases = {
        {"furthest level opens the next",
         {Chapter({L::ThreeStars, L::Open})},
         {0, 1, 5, L::OneStar},
         {Chapter({L::ThreeStars, L::OneStar, L::Open})}},
        {"winning it again opens nothing more",
         {Chapter({L::ThreeStars, L::OneStar, L::Open})},
         {0, 1, 5, L::TwoStars},
         {Chapter({L::ThreeStars, L::TwoStars, L::Open})}},
        {"last level of the furthest chapter opens a chapter",
         {Chapter({L::Passed, L::Open})},
         {0, 1, 2, L::TwoStars},
         {Chapter({L::Passed, L::TwoStars}), Chapter({L::Open})}},
        {"the game's last chapter also gets an entry after it",
         {Chapter({L::Passed}), Chapter({L::Passed, L::Open})},
         {1, 1, 2, L::Passed},
         {Chapter({L::Passed}), Chapter({L::Passed, L::Passed}), Chapter({L::Open})}},
        {"last level of an earlier chapter changes only its state",
         {Chapter({L::Passed, L::OneStar}), Chapter({L::Open})},
         {0, 1, 2, L::ThreeStars},
         {Chapter({L::Passed, L::ThreeStars}), Chapter({L::Open})}},
        {"a lower replay lowers the stars",
         {Chapter({L::ThreeStars, L::Open})},
         {0, 0, 5, L::OneStar},
         {Chapter({L::OneStar, L::Open})}},
        {"a level number past the chapter is held at its last level",
         {Chapter({L::Passed, L::Open})},
         {0, 7, 2, L::TwoStars},
         {Chapter({L::Passed, L::TwoStars})}},
    };
    for (const WinCase& test : cases) {
        // RecordWin edits its argument, so it gets a copy and the table stays as written.
        std::optional<ChaptersList> progress = test.before;
        EXPECT_TRUE(ProgressRules::RecordWin(progress, test.win)) << test.what;
        EXPECT_EQ(progress, test.after) << test.what;
    }
}

// Reached by passing over a lost level: the win has no place in the list, and writing it
// anywhere else would invent progress.
TEST(ProgressRules, WinOutsideTheListChangesNothing) {
    // In order: a chapter not yet in the list; level 3 of five when the list has two entries; no
    // progress and a level other than the first; a chapter with no levels; a negative chapter. The
    // second is not held back to the end of the list, since 3 is a real level of that chapter:
    // only numbers past the chapter's own length are.
    const std::vector<std::pair<std::optional<ChaptersList>, LevelWin>> cases = {
        {ChaptersList{Chapter({L::Passed, L::Open})}, {1, 0, 4, L::TwoStars}},
        {ChaptersList{Chapter({L::Passed, L::Open})}, {0, 3, 5, L::TwoStars}},
        {std::nullopt, {0, 1, 5, L::TwoStars}},
        {ChaptersList{Chapter({L::Open})}, {0, 0, 0, L::TwoStars}},
        {ChaptersList{Chapter({L::Open})}, {-1, 0, 3, L::TwoStars}},
    };
    for (const auto& [before, win] : cases) {
        std::optional<ChaptersList> progress = before;
        EXPECT_FALSE(ProgressRules::RecordWin(progress, win));
        // An absent list has to stay absent, not become an empty one.
        EXPECT_EQ(progress, before);
    }
}

TEST(ProgressRules, LoadingReopensTheFurthestLevel) {
    // The last entry of the last chapter becomes Open whatever it held, so here the TwoStars
    // result gives way to Open.
    ChaptersList passedLast = {Chapter({L::ThreeStars, L::ThreeStars, L::TwoStars})};
    ProgressRules::PreventMistakenLockedLevels(passedLast);
    EXPECT_EQ(passedLast, (ChaptersList{Chapter({L::ThreeStars, L::ThreeStars, L::Open})}));

    // The first chapter also ends in a level that is not open, yet it keeps its OneStar: only the
    // last chapter is touched.
    ChaptersList onlyLastChapterCounts = {Chapter({L::OneStar}), Chapter({L::Passed, L::Locked})};
    ProgressRules::PreventMistakenLockedLevels(onlyLastChapterCounts);
    EXPECT_EQ(onlyLastChapterCounts, (ChaptersList{Chapter({L::OneStar}), Chapter({L::Passed, L::Open})}));
}

TEST(ProgressRules, ChaptersGrownSinceTheyWereFinishedOpenTheirFirstNewLevel) {
    // Saves from a game of five-level chapters, read by a game of fifteen.
    const std::vector<L> five = {L::ThreeStars, L::TwoStars, L::ThreeStars, L::OneStar, L::Passed};
    // A single level is opened, at index 5, although the chapter has grown by ten.
    std::vector<L> fiveAndOpen = five;
    fiveAndOpen.push_back(L::Open);
    struct Case {
        const char* what;
        ChaptersList before;
        ChaptersList after;
    };
    // A chapter gains a level when another chapter follows it, its last state is a win, and it has
    // fewer states than the game has levels. The two unchanged cases break the first two of these
    // conditions.
    for (const Case& c : {
             Case{"a finished chapter behind the furthest",
                  {Chapter(five), Chapter({L::Passed, L::Open})},
                  {Chapter(fiveAndOpen), Chapter({L::Passed, L::Open})}},
             Case{"every finished chapter",
                  {Chapter(five), Chapter(five), Chapter({L::Open})},
                  {Chapter(fiveAndOpen), Chapter(fiveAndOpen), Chapter({L::Open})}},
             Case{"the furthest chapter grows by play alone",
                  {Chapter({L::Passed, L::Open})},
                  {Chapter({L::Passed, L::Open})}},
             Case{"a chapter left unfinished stays so",
                  {Chapter({L::Passed, L::Open}), Chapter({L::Open})},
                  {Chapter({L::Passed, L::Open}), Chapter({L::Open})}},
         }) {
        ChaptersList progress = c.before;
        // The function asks for the length of a chapter by its index and returns whether it
        // changed the list, which must agree with before and after being different.
        EXPECT_EQ(ProgressRules::OpenLevelsAddedToFinishedChapters(progress, [](int) { return 15; }),
                  c.before != c.after)
            << c.what;
        EXPECT_EQ(progress, c.after) << c.what;
    }
    // With five states and five levels there is nothing to open. That call leaves the list as it
    // was, so the next one can use it again, this time with no source of chapter lengths.
    ChaptersList whole = {Chapter(five), Chapter({L::Open})};
    EXPECT_FALSE(ProgressRules::OpenLevelsAddedToFinishedChapters(whole, [](int) { return 5; }))
        << "a chapter as long as its states is whole";
    EXPECT_FALSE(ProgressRules::OpenLevelsAddedToFinishedChapters(whole, {}))
        << "no chapter record, no change";
}

// Without progress the very first level is open, or a new player could start nowhere; everything
// else is locked. With a list, both a level past the chapter's end and a chapter past the list's
// end read as locked.
TEST(ProgressRules, LevelStatesReadLockedPastTheList) {
    EXPECT_EQ(ProgressRules::GetLevelState(std::nullopt, 0, 0), L::Open);
    EXPECT_EQ(ProgressRules::GetLevelState(std::nullopt, 0, 1), L::Locked);
    EXPECT_EQ(ProgressRules::GetLevelState(std::nullopt, 1, 0), L::Locked);
    const std::optional<ChaptersList> progress = ChaptersList{Chapter({L::TwoStars, L::Open})};
    EXPECT_EQ(ProgressRules::GetLevelState(progress, 0, 0), L::TwoStars);
    EXPECT_EQ(ProgressRules::GetLevelState(progress, 0, 1), L::Open);
    EXPECT_EQ(ProgressRules::GetLevelState(progress, 0, 2), L::Locked);
    EXPECT_EQ(ProgressRules::GetLevelState(progress, 1, 0), L::Locked);
}

// With 5 chapters the valid range is 0 to 4, so 7 becomes 4 and -3 becomes 0. With no chapters the
// upper bound would be -1, and the result is still held at 0.
TEST(ProgressRules, ChapterIsClampedToTheGame) {
    EXPECT_EQ(ProgressRules::ClampChapter(7, 5), 4);
    EXPECT_EQ(ProgressRules::ClampChapter(-3, 5), 0);
    EXPECT_EQ(ProgressRules::ClampChapter(2, 5), 2);
    EXPECT_EQ(ProgressRules::ClampChapter(3, 0), 0);
}

} // namespace
} // namespace rivulet::game
