/*
 * Converts one cell between JSON and a record, then answers grid questions from its float position
 * and rotation. FromJson checks only what a cell can know by itself; the board size comes in as
 * arguments to the border and board tests. Column, Row and Quarter round to integers, which loses
 * nothing in a cell that passed FromJson.
 */
#include "game/core/CellRecord.h"

#include "engine/core/JsonWriter.h"
#include "game/core/RecordFields.h"
#include "game/core/RecordFormat.h"

#include <cmath>

namespace rivulet::game {

namespace {

// Angles written by an editor may carry rounding noise; a hundredth of a degree is far
// below anything a player could see and far above float noise.
constexpr float kAngleTolerance = 0.01f;

bool IsWhole(float value) {
    return value == std::floor(value);
}

// Measures the distance to the nearest multiple in degrees, not in steps: 89.995 is 0.005 away
// from 90 and passes, 89.9 is 0.1 away and fails.
bool IsMultipleOf(float degrees, float step) {
    const float steps = degrees / step;
    return std::fabs(steps - std::round(steps)) * step <= kAngleTolerance;
}

} // namespace

CellRecord CellRecord::FromJson(engine::JsonReader& node) {
    CellRecord staged;
    staged.Position = node.Vector("Position");
    staged.Rotation = node.Vector("Rotation");
    staged.ShapeType = ReadEnum<ShapeTypeEnum>(node, "ShapeType");
    staged.LinkType = ReadEnum<LinkTypeEnum>(node, "LinkType");
    // The grid checks only make sense on values that were really read.
    if (!node.Ok()) return staged;

    if (!IsWhole(staged.Position.x) || !IsWhole(staged.Position.z) || staged.Position.y != 0.0f)
        node.Fail("Position", FormatVector(staged.Position) + " is not a grid position (whole x and z, y 0)");
    else if (!IsMultipleOf(staged.Rotation.y, 90.0f) || !IsMultipleOf(staged.Rotation.x, 360.0f) ||
             !IsMultipleOf(staged.Rotation.z, 360.0f))
        node.Fail("Rotation", FormatVector(staged.Rotation) + " is not a quarter turn about y");
    return staged;
}

engine::Json CellRecord::ToJson() const {
    engine::Json json = engine::Json::object();
    json["Position"] = engine::JsonWriter::Vector(Position);
    json["Rotation"] = engine::JsonWriter::Vector(Rotation);
    json["ShapeType"] = WriteEnum(ShapeType);
    json["LinkType"] = WriteEnum(LinkType);
    return json;
}

// One matching axis is enough, so x = -1 counts at any z; pair it with IsOnBoard where the range
// matters.
bool CellRecord::IsBorderCell(int cols, int rows) const {
    return Position.x == -1.0f || Position.z == -1.0f || Position.x == static_cast<float>(cols) ||
           Position.z == static_cast<float>(rows);
}

bool CellRecord::IsOnBoard(int cols, int rows) const {
    return Position.x >= -1.0f && Position.x <= static_cast<float>(cols) && Position.z >= -1.0f &&
           Position.z <= static_cast<float>(rows);
}

int CellRecord::Column() const {
    return static_cast<int>(std::lround(Position.x));
}

int CellRecord::Row() const {
    return static_cast<int>(std::lround(Position.z));
}

// The remainder keeps the sign of its dividend, hence the second step: -90 gives -1, then 3, and
// 450 gives 5, then 1.
int CellRecord::Quarter() const {
    const long quarters = std::lround(Rotation.y / 90.0f);
    return static_cast<int>(((quarters % 4) + 4) % 4);
}

} // namespace rivulet::game
