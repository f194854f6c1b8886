#pragma once
// One cell of a level record: where it is, how it is turned, what it holds and its role.

#include "engine/core/JsonReader.h"
#include "game/core/Enums.h"

#include <glm/vec3.hpp>

namespace rivulet::game {

struct CellRecord {
    glm::vec3 Position{0.0f}; // x column, z row, y 0; whole numbers
    glm::vec3 Rotation{0.0f}; // Euler angles in degrees; y is the quarter-turn orientation
    ShapeTypeEnum ShapeType = ShapeTypeEnum::Empty;
    LinkTypeEnum LinkType = LinkTypeEnum::Regular;

    // Reads the fields of `node`; errors go to the reader. A position must be whole numbers on
    // the board plane and a rotation a quarter turn about y, since a cell off the grid or
    // tilted joins no neighbour. Whether it lies on the board is the level's check.
    static CellRecord FromJson(engine::JsonReader& node);
    engine::Json ToJson() const;

    // On the border ring: x = -1, z = -1, x = cols or z = rows (exact comparison).
    bool IsBorderCell(int cols, int rows) const;
    // On the board or its ring.
    bool IsOnBoard(int cols, int rows) const;
    int Column() const;
    int Row() const;
    // Rotation.y as quarter turns, 0..3.
    int Quarter() const;

    bool operator==(const CellRecord&) const = default;
};

} // namespace rivulet::game
