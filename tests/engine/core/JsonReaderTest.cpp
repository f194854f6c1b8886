/*
 * Runs JsonReader over good and damaged documents and compares the exact error text, then reads
 * JsonWriter's output back. ReadAll goes through a fixed set of fields, and each table case
 * changes one fragment of the good document, so the expected error follows from that change alone.
 * The reader keeps its first error and answers later reads with defaults, so fields are read
 * without checks in between and the outcome is asked for at the end. Readers for list elements
 * report into the same error as the reader they came from.
 */
#include "engine/core/JsonReader.h"
#include "engine/core/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace rivulet::engine {
namespace {

// The values run from 0 to 2 without a gap, matching the bounds that ReadAll passes to Enum.
enum class Fruit { Apple = 0, Pear = 1, Plum = 2 };

// Reads every kind of field the records use, as a record's FromJson would.
std::string ReadAll(const char* text) {
    const Json json = Json::parse(text);
    // The file name is only the prefix of the error messages; the document itself comes from the
    // text.
    JsonReader reader(json, "Sample.json");
    reader.Int("count", 1, 10);
    reader.Float("speed");
    reader.Bool("loop");
    reader.String("name");
    reader.Enum<Fruit>("fruit", "Fruit", 0, 2);
    reader.Vector("at");
    reader.Colour("tint");
    reader.Curve("curve");
    reader.Strings("sprites");
    for (JsonReader& cell : reader.List("cells"))
        cell.Int("n");
    return reader.Ok() ? "" : reader.ErrorMessage();
}

// The table below searches this text for literal fragments, so a change of spacing or order here
// can break its cases.
constexpr const char* kGood = R"({"count": 3, "speed": 0.5, "loop": true, "name": "a", "fruit": 2,
    "at": {"x": 1, "y": 2, "z": 3}, "tint": {"r": 1, "g": 0.5, "b": 0, "a": 1},
    "curve": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}], "sprites": ["s0", "s1"],
    "cells": [{"n": 1}, {"n": 2}]})";

TEST(JsonReader, ReadsAWellFormedDocument) {
    EXPECT_EQ(ReadAll(kGood), "");
}

struct MalformedCase {
    const char* replace; // a fragment of kGood ...
    const char* with;    // ... and what it becomes
    const char* error;
};

// Each case starts from a fresh copy of the good document, so the damage never adds up.
class JsonReaderMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(JsonReaderMalformed, NamesTheFileTheFieldAndTheFault) {
    std::string text = kGood;
    const MalformedCase& c = GetParam();
    // Finds the first occurrence only, so a fragment must be long enough to pick out its field.
    // The assertion stops a stale fragment here, before replace would throw on npos.
    const std::size_t at = text.find(c.replace);
    ASSERT_NE(at, std::string::npos) << c.replace;
    text.replace(at, std::string(c.replace).size(), c.with);
    EXPECT_EQ(ReadAll(text.c_str()), c.error);
}

// The paths in the errors show nesting with dots and list positions with indices from 0, as in
// cells[1].n. The twenty-digit count does not fit a 64-bit integer and is read as a floating-point
// number, so it is reported as 1e+20. The speed of 1e39 fits a double but is above the largest
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaderMalformed,
    testing::Values(
        MalformedCase{R"("count": 3,)", "", "Sample.json: count: missing"},
        MalformedCase{R"("count": 3)", R"("count": "3")",
                      "Sample.json: count: expected a whole number, found a string"},
        MalformedCase{R"("count": 3)", R"("count": 11)", "Sample.json: count: 11 is not within 1..10"},
        MalformedCase{R"("count": 3)", R"("count": 2.5)", "Sample.json: count: 2.5 is not a whole number"},
        MalformedCase{R"("count": 3)", R"("count": 99999999999999999999)",
                      "Sample.json: count: 1e+20 is not within 1..10"},
        MalformedCase{R"("speed": 0.5)", R"("speed": 1e39)",
                      "Sample.json: speed: 1e+39 is too large for a float"},
        MalformedCase{R"("loop": true)", R"("loop": 1)",
                      "Sample.json: loop: expected a boolean, found a number"},
        MalformedCase{R"("name": "a")", R"("name": null)",
                      "Sample.json: name: expected a string, found null"},
        MalformedCase{R"("fruit": 2)", R"("fruit": 3)", "Sample.json: fruit: 3 is not a Fruit value (0..2)"},
        MalformedCase{R"("fruit": 2)", R"("fruit": -1)",
                      "Sample.json: fruit: -1 is not a Fruit value (0..2)"},
        MalformedCase{R"("y": 2, )", "", "Sample.json: at.y: missing"},
        MalformedCase{R"({"x": 1, "y": 2, "z": 3})", "[1, 2, 3]",
                      "Sample.json: at: expected an object, found a list"},
        MalformedCase{R"("a": 1})", R"("a": "1"})", "Sample.json: tint.a: expected a number, found a string"},
        MalformedCase{R"("g": 0.5)", R"("g": 1.5)", "Sample.json: tint.g: 1.5 is outside 0..1"},
        MalformedCase{R"("outTangent": 1)", R"("outTangnet": 1)",
                      "Sample.json: curve[0].outTangent: missing"},
        MalformedCase{R"(["s0", "s1"])", R"(["s0", 1])",
                      "Sample.json: sprites[1]: expected a string, found a number"},
        MalformedCase{R"([{"n": 1}, {"n": 2}])", R"([{"n": 1}, 7])",
                      "Sample.json: cells[1]: expected an object, found a number"},
        MalformedCase{R"({"n": 2})", R"({"n": true})",
                      "Sample.json: cells[1].n: expected a whole number, found a boolean"},
        MalformedCase{R"([{"n": 1}, {"n": 2}])", R"({"n": 1})",
                      "Sample.json: cells: expected a list, found an object"}));

TEST(JsonReader, KeepsOnlyTheFirstErrorAndReturnsDefaultsAfterIt) {
    const Json json = Json::parse(R"({"a": "x", "b": 5, "c": {"x": 1, "y": 2, "z": 3}})");
    JsonReader reader(json, "F.json");
    EXPECT_EQ(reader.Int("a"), std::numeric_limits<std::int32_t>::min());
    // The 5 under b is valid, yet the default comes back, because the error on a has already put
    // the reader into its failed state.
    EXPECT_EQ(reader.Int("b"), std::numeric_limits<std::int32_t>::min())
        << "reads after an error give defaults";
    EXPECT_EQ(reader.Vector("c"), glm::vec3(0.0f));
    // A failure reported by the caller does not replace the first error either.
    reader.Fail("b", "ignored");
    EXPECT_EQ(reader.ErrorMessage(), "F.json: a: expected a whole number, found a string");
}

TEST(JsonReader, RootThatIsNotAnObjectIsNamedWithoutAPath) {
    const Json json = Json::parse("[1]");
    JsonReader reader(json, "F.json");
    // The field is never looked up, since the root has no fields. The message therefore leaves out
    // a and describes the root.
    reader.Int("a");
    EXPECT_EQ(reader.ErrorMessage(), "F.json: expected an object, found a list");
}

TEST(JsonReader, CallerChecksReportAgainstTheNodesPath) {
    const Json json = Json::parse(R"({"cells": [{"n": 1}]})");
    JsonReader reader(json, "F.json");
    std::vector<JsonReader> cells = reader.List("cells");
    // The failure is reported on the element but read from the root reader, with the element's
    // place in the list added to the path.
    cells[0].Fail("n", "must be even");
    EXPECT_EQ(reader.ErrorMessage(), "F.json: cells[0].n: must be even");
}

// A number written with a decimal point is accepted when its fraction is zero; the 2.5 in the
// table above is refused.
TEST(JsonReader, WholeNumbersWrittenAsDecimalsAreAccepted) {
    const Json json = Json::parse(R"({"n": 4.0})");
    JsonReader reader(json, "F.json");
    EXPECT_EQ(reader.Int("n"), 4);
    EXPECT_TRUE(reader.Ok());
}

TEST(JsonWriter, FloatsKeepTheirShortSpellingAndRoundTrip) {
    // Widened directly to a double, 0.05f would print as 0.05000000074505806, so the writer has to
    // look for the short spelling that still gives the same float.
    EXPECT_EQ(JsonWriter::Number(0.05f).dump(), "0.05");
    EXPECT_EQ(JsonWriter::Number(0.016f).dump(), "0.016");
    EXPECT_EQ(JsonWriter::Number(90.0f).dump(), "90.0");
    // The comparison is exact: the printed text, read as a double and narrowed again, must give
    // back the very same float.
    for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.78f, -0.0375f})
        EXPECT_EQ(static_cast<float>(Json::parse(JsonWriter::Number(value).dump()).get<double>()), value);

    Json doc = Json::object();
    doc["at"] = JsonWriter::Vector({1.5f, 0.0f, -2.0f});
    doc["tint"] = JsonWriter::Colour({1.0f, 0.5f, 0.25f, 1.0f});
    doc["curve"] = JsonWriter::Curve(Curve::EaseInOut(0, 0, 1, 1));
    JsonReader reader(doc, "W.json");
    EXPECT_EQ(reader.Vector("at"), glm::vec3(1.5f, 0.0f, -2.0f));
    EXPECT_EQ(reader.Colour("tint"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    // Curves are compared by their value at one point between the two keys, where the tangents
    // matter as well as the end values.
    EXPECT_FLOAT_EQ(reader.Curve("curve").Evaluate(0.25f), Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f));
    // The keys must come out in the order they were written. An object that sorted them would give
    // "abgr".
    std::string keys;
    for (const auto& [key, value] : doc["tint"].items())
        keys += key;
    EXPECT_EQ(keys, "rgba");
}

} // namespace
} // namespace rivulet::engine
