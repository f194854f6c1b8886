/*
 * Pins down how local progress and a cloud copy are reconciled, first as parsed chapter lists and
 * then as two raw JSON versions of one saved game. Decide compares the number of chapters, then
 * the number of levels in the last chapter, and answers with an action and a log message.
 * ResolveConflict has to parse its two sides first, so it also covers text that is missing or
 * cannot be read. The expected messages are compared word for word, so rewording one in the merge
 * code breaks these tests.
 */
#include "game/progress/CloudMerge.h"
#include "game/progress/JsonHelper.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using L = LevelStateEnum;
using Action = CloudMergeAction;

// The text field stays empty in every chapter, so cases differ in their level states alone.
LevelsData Chapter(std::vector<L> states) {
    return LevelsData{std::move(states), ""};
}

struct MergeCase {
    const char* what;
    // No value means there is no local progress at all, which adopts the cloud without any
    // comparison or message.
    std::optional<ChaptersList> local;
    ChaptersList cloud;
    Action action;
    const char* message;
};

// In the last case both sides have two chapters. The local first chapter has three levels against
// one, but the last chapters have one against two, so the cloud wins.
TEST(CloudMerge, TheListThatReachesFurtherWins) {
    const std::vector<MergeCase> cases = {
        {"no local progress adopts the cloud", std::nullopt, {Chapter({L::Open})}, Action::AdoptCloud, ""},
        {"more cloud chapters",
         ChaptersList{Chapter({L::OneStar, L::Open})},
         {Chapter({L::ThreeStars, L::ThreeStars, L::ThreeStars}), Chapter({L::Open})},
         Action::AdoptCloud,
         "cloud data > chapters data"},
        {"more local chapters",
         ChaptersList{Chapter({L::Passed}), Chapter({L::Open})},
         {Chapter({L::ThreeStars, L::Open})},
         Action::UploadLocal,
         "ChaptersData.Count > cloudList.Count"},
        {"more local levels",
         ChaptersList{Chapter({L::OneStar, L::TwoStars, L::Open})},
         {Chapter({L::ThreeStars, L::Open})},
         Action::UploadLocal,
         "local levels > cloud levels"},
        {"more cloud levels",
         ChaptersList{Chapter({L::OneStar, L::Open})},
         {Chapter({L::OneStar, L::OneStar, L::Open})},
         Action::AdoptCloud,
         "cloud levels > local levels"},
        {"equal reach: stars never decide",
         ChaptersList{Chapter({L::OneStar, L::Passed, L::Open})},
         {Chapter({L::ThreeStars, L::ThreeStars, L::Open})},
         Action::Nothing,
         ""},
        {"only the last chapter's levels count",
         ChaptersList{Chapter({L::Passed, L::Passed, L::Passed}), Chapter({L::Open})},
         {Chapter({L::Passed}), Chapter({L::Passed, L::Open})},
         Action::AdoptCloud,
         "cloud levels > local levels"},
    };
    for (const MergeCase& test : cases) {
        const CloudMergeDecision decision = CloudMerge::Decide(test.local, test.cloud);
        EXPECT_EQ(decision.action, test.action) << test.what;
        EXPECT_EQ(decision.message, test.message) << test.what;
    }
}

// Every chapter is the same single open level, so two results differ only in how many chapters
// they hold.
std::string JsonOfChapters(int count) {
    return JsonHelper::ToJson(ChaptersList(count, Chapter({L::Open})));
}

// The unmerged side needs strictly more chapters: 3 against 2 wins, while a tie at 2 stays with
// the original.
TEST(CloudMerge, ConflictKeepsTheUnmergedOnlyWhenItHasMoreChapters) {
    const ConflictDecision more = CloudMerge::ResolveConflict(JsonOfChapters(2), JsonOfChapters(3));
    EXPECT_EQ(more.keep, ConflictSide::Unmerged);
    EXPECT_EQ(more.message, "orig:2 unmerge:3");
    EXPECT_EQ(CloudMerge::ResolveConflict(JsonOfChapters(2), JsonOfChapters(2)).keep, ConflictSide::Original);
    EXPECT_EQ(CloudMerge::ResolveConflict(JsonOfChapters(3), JsonOfChapters(2)).keep, ConflictSide::Original);
}

TEST(CloudMerge, ConflictKeepsTheSideThatCanBeRead) {
    const std::string two = JsonOfChapters(2);
    EXPECT_EQ(CloudMerge::ResolveConflict(two, std::nullopt).keep, ConflictSide::Original);
    EXPECT_EQ(CloudMerge::ResolveConflict(std::nullopt, two).keep, ConflictSide::Unmerged);
    // An empty original counts as unreadable, just like a missing one.
    EXPECT_EQ(CloudMerge::ResolveConflict(std::string(""), two).keep, ConflictSide::Unmerged);

    const ConflictDecision unreadableUnmerged =
        CloudMerge::ResolveConflict(JsonOfChapters(1), std::string("{oops"));
    EXPECT_EQ(unreadableUnmerged.keep, ConflictSide::Original);
    EXPECT_NE(unreadableUnmerged.problem.find("unmerged"), std::string::npos);

    // This is well-formed JSON, yet it is rejected. Had it been read as one chapter, the 1 to 1
    // tie would have kept the original.
    const ConflictDecision unreadableOriginal =
        CloudMerge::ResolveConflict(std::string(R"({"Items":[{"LevelsState":[9]}]})"), JsonOfChapters(1));
    EXPECT_EQ(unreadableOriginal.keep, ConflictSide::Unmerged);
    EXPECT_NE(unreadableOriginal.problem.find("original"), std::string::npos);

    // With neither side readable, the choice falls back to the original.
    EXPECT_EQ(CloudMerge::ResolveConflict(std::string("x"), std::string("y")).keep, ConflictSide::Original);
}

} // namespace
} // namespace rivulet::game
