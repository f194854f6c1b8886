/*
 * Works out the board's box from its column and row counts alone, so a built board and a planned
 * one give the same result.
 */
#include "game/scenes/BoardBounds.h"

#include "game/board/BoardManager.h"
#include "game/scenes/PieceGeometry.h"

namespace rivulet::game {

BoardBounds BoardBounds::Of(const BoardManager& board) {
    return Of(board.columns, board.rows);
}

BoardBounds BoardBounds::Of(int columns, int rows) {
    // Record positions run from -1 to columns (rows) and stand at P - alignmentIncVector.
    const glm::vec3 shift = BoardManager::AlignmentFor(columns, rows);
    const float half = PieceGeometry::kHalfCell;
    // Five columns span positions -1 to 5, so the box is 6 plus two half cells wide.
    return {{-1.0f - shift.x - half, -0.1f, -1.0f - shift.z - half},
            {static_cast<float>(columns) - shift.x + half, 0.5f, static_cast<float>(rows) - shift.z + half}};
}

std::array<glm::vec3, 8> BoardBounds::Corners() const {
    std::array<glm::vec3, 8> corners;
    // The three low bits choose max over min for x, y and z: corner 5 takes max x, min y, max z.
    for (int corner = 0; corner < 8; ++corner)
        corners[static_cast<size_t>(corner)] = {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                                corner & 4 ? max.z : min.z};
    return corners;
}

} // namespace rivulet::game
