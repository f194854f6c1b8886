/*
 * Checks the JSON text form of chapter progress in both directions: the exact text written, the
 * lists read back from it, and the refusal of input that is not progress. Round trips compare
 * whole lists, so a lost state or name shows as inequality. Refusals are matched by a fragment of
 * the error message, which pins the place and cause but leaves the rest of the wording free.
 */
#include "game/progress/JsonHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using ::testing::HasSubstr;
using L = LevelStateEnum;

// States are written as their integer values, so TwoStars then Open gives [2,-1] and Passed gives
// 0. An empty name is still written out.
TEST(JsonHelper, WritesTheWrapperCompactly) {
    const ChaptersList list = {LevelsData{{L::TwoStars, L::Open}, ""}};
    EXPECT_EQ(JsonHelper::ToJson(list), R"({"Items":[{"LevelsState":[2,-1],"name":""}]})");
    const ChaptersList two = {LevelsData{{L::ThreeStars, L::TwoStars, L::Passed, L::Open}, ""},
                              LevelsData{{L::Open}, ""}};
    EXPECT_EQ(JsonHelper::ToJson(two),
              R"({"Items":[{"LevelsState":[3,2,0,-1],"name":""},{"LevelsState":[-1],"name":""}]})");
}

// The second chapter's name mixes a non-ASCII letter with double quotes, so the writer has to
// escape and the reader has to undo it in both layouts.
TEST(JsonHelper, RoundTripsIncludingPrettyAndUnusualNames) {
    const ChaptersList list = {LevelsData{{L::TwoStars, L::Open}, ""},
                               LevelsData{{L::Locked, L::ThreeStars}, "Fjörd \"quoted\""}};
    for (bool pretty : {false, true}) {
        const std::string text = JsonHelper::ToJson(list, pretty);
        EXPECT_EQ(text.find_first_of("\x80\xFF"), std::string::npos) << "not ASCII: " << text;
        const engine::Result<ChaptersList> read = JsonHelper::FromJson(text);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), list);
    }
    EXPECT_NE(JsonHelper::ToJson(list, true).find("\n    \"Items\""), std::string::npos);
}

TEST(JsonHelper, NameIsOptionalOnReading) {
    const engine::Result<ChaptersList> read = JsonHelper::FromJson(R"({"Items":[{"LevelsState":[1,-1]}]})");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value(), (ChaptersList{LevelsData{{L::OneStar, L::Open}, ""}}));
}

TEST(JsonHelper, OnlyTheWrapperFormIsProgress) {
    // Indices in messages count from 0, so the 4 in the second chapter is reported at
    // Items[1].LevelsState[0]. 18446744073709551615 is 2^64 - 1, which would turn into -1 (Open)
    // if it were narrowed to a signed integer, so it has to be refused by range. 1.0 is refused
    // although its value is whole, and member names are case-sensitive.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not JSON"},
        {"{\"Items\":[", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"items":[]})", "unexpected member \"items\""},
        {R"({"Items":{}})", "Items is not a list"},
        {R"({"Items":[]})", "Items is empty"},
        {R"({"Items":[{"LevelsState":[]}]})", "Items[0].LevelsState is empty"},
        {R"({"Items":[{"LevelsState":[-1]},{"LevelsState":[4]}]})",
         "Items[1].LevelsState[0]: 4 is not a level state"},
        {R"({"Items":[{"LevelsState":[-3]}]})", "-3 is not a level state"},
        {R"({"Items":[{"LevelsState":[18446744073709551615]}]})", "is not a level state"},
        {R"({"Items":[{"LevelsState":[1.0]}]})", "Items[0].LevelsState[0] is not an integer"},
        {R"({"Items":[{"LevelsState":["1"]}]})", "is not an integer"},
        {R"({"Items":[{"LevelsState":[1],"name":3}]})", "Items[0].name is not a string"},
        {R"({"Items":[{"LevelsState":[1],"stars":3}]})", "Items[0] has the unexpected member \"stars\""},
        {R"({"Items":[[1]]})", "Items[0] is not an object"},
    };
    for (const auto& [text, error] : cases) {
        const engine::Result<ChaptersList> read = JsonHelper::FromJson(text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_THAT(read.error().message, HasSubstr(error)) << text;
    }
}

// Each input is one past its limit: 257 chapters, 1025 levels, one byte too many. Blank text is
// not JSON either, so getting the length message shows that the size is checked before parsing.
TEST(JsonHelper, CountsAreBounded) {
    std::string chapters = R"({"Items":[)";
    for (int i = 0; i < 257; ++i)
        chapters += std::string(i ? "," : "") + R"({"LevelsState":[-1]})";
    EXPECT_THAT(JsonHelper::FromJson(chapters + "]}").error().message, HasSubstr("more than 256 chapters"));

    std::string levels = R"({"Items":[{"LevelsState":[)";
    for (int i = 0; i < 1025; ++i)
        levels += std::string(i ? "," : "") + "0";
    EXPECT_THAT(JsonHelper::FromJson(levels + "]}]}").error().message, HasSubstr("more than 1024 levels"));

    EXPECT_THAT(JsonHelper::FromJson(std::string(JsonHelper::kMaxJsonBytes + 1, ' ')).error().message,
                HasSubstr("bytes long"));
}

} // namespace
} // namespace rivulet::game
