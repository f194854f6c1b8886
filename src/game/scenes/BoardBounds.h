#pragma once
// The box a level's board fills, border ring included (the source and the outlets stand on
// the ring), from its plinth's top to the top of its tallest pieces: what the cameras keep
// in view.

#include <array>
#include <glm/glm.hpp>

namespace rivulet::game {

class BoardManager;

struct BoardBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static BoardBounds Of(const BoardManager& board);
    // The same for a board of that many inner columns and rows, before it is built.
    static BoardBounds Of(int columns, int rows);
    std::array<glm::vec3, 8> Corners() const;
};

} // namespace rivulet::game
