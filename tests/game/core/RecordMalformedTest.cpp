/*
 * Feeds damaged records to the three parsers and compares the complete error message. Each case
 * starts from a sound record as JSON, changes or removes one field through a JSON pointer, and
 * parses the result. Because the text is compared exactly, rewording a message or changing how a
 * field path is written means updating the table here. The style cases start from the shipped
 * record, so they also depend on its values.
 */
#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/LevelAsset.h"
#include "game/core/StyleAsset.h"

#include "game/core/RecordFixture.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

// Selects both the base record and the parser, so a new kind needs a branch in BaseRecord and in
// ParseError.
enum class Kind { Level, Chapters, Style };

struct MalformedCase {
    Kind kind;
    const char* pointer; // the field to change, as a JSON pointer ("" is the whole record)
    const char* value;   // its new value as JSON text, or nullptr to remove the field
    // The whole message, beginning with the file name that ParseError passes to the parser.
    const char* error;
};

// Returns a new JSON value on each call, so a case can change it without affecting the others. The
// level and chapter records are built in code; the style record is loaded from the resources.
engine::Json BaseRecord(Kind kind) {
    switch (kind) {
    case Kind::Level:
        return test::OneByOneLevel().ToJson();
    case Kind::Chapters:
        return ChaptersAsset{{{"Meadow", 5, {0, 14, -12}}}}.ToJson();
    case Kind::Style:
        // The result holds an optional, hence the two steps: value() takes it out of the result
        // and the star takes the JSON out of the optional.
        return *engine::Resources::LoadJson("Style").value();
    }
    // Reached only when kind is none of the three enumerators.
    return {};
}

// Folds success and failure into one string, with empty meaning that the record was accepted. The
// test can then use the same comparison before and after the change.
std::string ParseError(Kind kind, const engine::Json& json) {
    switch (kind) {
    case Kind::Level: {
        engine::Result<LevelAsset> record = LevelAsset::FromJson(json, "Level_0_0.json");
        return record ? "" : record.error().message;
    }
    case Kind::Chapters: {
        engine::Result<ChaptersAsset> record = ChaptersAsset::FromJson(json, "Chapters.json");
        return record ? "" : record.error().message;
    }
    case Kind::Style: {
        engine::Result<StyleAsset> record = StyleAsset::FromJson(json, "Style.json");
        return record ? "" : record.error().message;
    }
    }
    return "";
}

class RecordMalformed : public ::testing::TestWithParam<MalformedCase> {};

// The sound record is parsed first, since a base record that already failed could hide what the
// change does.
TEST_P(RecordMalformed, IsRefusedWithTheFileTheFieldAndTheFault) {
    const MalformedCase& c = GetParam();
    engine::Json json = BaseRecord(c.kind);
    ASSERT_EQ(ParseError(c.kind, json), "") << "the unchanged record is sound";
    // An empty pointer addresses the root, so assigning through it replaces the entire record, as
    // the "[]" level case does.
    const engine::Json::json_pointer pointer(c.pointer);
    // Removal goes through the parent object and erases the last key. That works for a named
    // member of an object, not for a list element or the root, so rows with a null value must
    // point at a member.
    if (c.value == nullptr)
        json[pointer.parent_pointer()].erase(pointer.back());
    else
        json[pointer] = engine::Json::parse(c.value);
    EXPECT_EQ(ParseError(c.kind, json), c.error);
}

// Some rows depend on more than the changed field. Moving entry 4 to z = 1 puts it on the position
// of entry 5, and the fault names entry 5 because the earlier entry has already taken the place.
// An x of 2 is a whole number but lies outside the ring of a 1 x 1 board, whereas 0.5 is refused
// as no grid position at all. The yBecomeVisible value of 0.06 is wrong only against the shipped
// yAtFullFilled of 0.05. A levelsCount of 2147483647 still fits an int, so it is the range limit
// that stops it.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordMalformed,
    ::testing::Values(
        MalformedCase{Kind::Level, "/LevelGrid/3/ShapeType", "12",
                      "Level_0_0.json: LevelGrid[3].ShapeType: 12 is not a ShapeTypeEnum value (0..9)"},
        MalformedCase{Kind::Level, "/LevelGrid/4/LinkType", "3",
                      "Level_0_0.json: LevelGrid[4].LinkType: 3 is not a LinkTypeEnum value (0..2)"},
        MalformedCase{Kind::Level, "/Cols", nullptr, "Level_0_0.json: Cols: missing"},
        MalformedCase{Kind::Level, "/Cols", "0", "Level_0_0.json: Cols: 0 is not within 1..64"},
        MalformedCase{Kind::Level, "/Rows", "100", "Level_0_0.json: Rows: 100 is not within 1..64"},
        MalformedCase{Kind::Level, "/Rows", "\"1\"",
                      "Level_0_0.json: Rows: expected a whole number, found a string"},
        MalformedCase{Kind::Level, "/LevelGrid", "{}",
                      "Level_0_0.json: LevelGrid: expected a list, found an object"},
        MalformedCase{
            Kind::Level, "/LevelGrid/4/Position/x", "2",
            "Level_0_0.json: LevelGrid[4].Position: (2, 0, 0) lies outside the board (x -1..1, z -1..1)"},
        MalformedCase{Kind::Level, "/LevelGrid/4/Position/z", "1",
                      "Level_0_0.json: LevelGrid[5].Position: (0, 0, 1) is already taken by LevelGrid[4]"},
        MalformedCase{
            Kind::Level, "/LevelGrid/4/Position/x", "0.5",
            "Level_0_0.json: LevelGrid[4].Position: (0.5, 0, 0) is not a grid position (whole x and z, y 0)"},
        MalformedCase{Kind::Level, "/LevelGrid/4/Rotation/y", "45",
                      "Level_0_0.json: LevelGrid[4].Rotation: (0, 45, 0) is not a quarter turn about y"},
        MalformedCase{Kind::Level, "/LevelGrid/4/Rotation/z", nullptr,
                      "Level_0_0.json: LevelGrid[4].Rotation.z: missing"},
        MalformedCase{Kind::Level, "/LevelFeatures/GameMode", "3",
                      "Level_0_0.json: LevelFeatures.GameMode: 3 is not a GameModesEnum value (0..2)"},
        MalformedCase{Kind::Level, "/LevelFeatures/StepsNum", "-1",
                      "Level_0_0.json: LevelFeatures.StepsNum: -1 is not within 0..2147483647"},
        MalformedCase{Kind::Level, "/id/LevelNum", nullptr, "Level_0_0.json: id.LevelNum: missing"},
        MalformedCase{Kind::Level, "", "[]", "Level_0_0.json: expected an object, found a list"},
        MalformedCase{Kind::Chapters, "/Chapters", "[]",
                      "Chapters.json: Chapters: the list is empty; the game starts in chapter 0"},
        MalformedCase{Kind::Chapters, "/Chapters/0/levelsCount", "0",
                      "Chapters.json: Chapters[0].levelsCount: 0 is not within 1..1024"},
        MalformedCase{Kind::Chapters, "/Chapters/0/levelsCount", "2147483647",
                      "Chapters.json: Chapters[0].levelsCount: 2147483647 is not within 1..1024"},
        MalformedCase{Kind::Chapters, "/Chapters/0/finalLevelCameraPos", "[0, 1, 2]",
                      "Chapters.json: Chapters[0].finalLevelCameraPos: expected an object, found a list"},
        MalformedCase{Kind::Style, "/rotationDuration", "0",
                      "Style.json: rotationDuration: 0 is not above 0"},
        MalformedCase{Kind::Style, "/yAtFullFilled", "-0.05",
                      "Style.json: yAtFullFilled: -0.05 is not above 0"},
        MalformedCase{Kind::Style, "/yBecomeVisible", "0.06",
                      "Style.json: yBecomeVisible: 0.06 lies above yAtFullFilled (0.05)"},
        MalformedCase{Kind::Style, "/liftCurve", "[]",
                      "Style.json: liftCurve: a curve needs at least one keyframe"},
        MalformedCase{Kind::Style, "/buttonNormal/r", "2", "Style.json: buttonNormal.r: 2 is outside 0..1"},
        MalformedCase{Kind::Style, "/levelLines", "[\"a\"]",
                      "Style.json: levelLines: expected 2 entries, found 1"},
        MalformedCase{Kind::Style, "/levelsPassedSprites", "[\"a\"]",
                      "Style.json: levelsPassedSprites: expected 10 entries, found 1"},
        MalformedCase{Kind::Style, "/starsSprites/1", "5",
                      "Style.json: starsSprites[1]: expected a string, found a number"},
        MalformedCase{Kind::Style, "/rotationCurve/1/inTangent", "\"0\"",
                      "Style.json: rotationCurve[1].inTangent: expected a number, found a string"},
        MalformedCase{Kind::Style, "/boardTemplate", nullptr, "Style.json: boardTemplate: missing"}));

} // namespace
} // namespace rivulet::game
