#pragma once
// A small level record built in code: a 1 x 1 board in the design room's order (9 entries),
// the source west of the inner cell, the outlet east of it, a straight in between.

#include "game/core/LevelAsset.h"

namespace rivulet::game::test {

inline LevelAsset OneByOneLevel() {
    LevelAsset level;
    level.id = {0, 0};
    level.Cols = 1;
    level.Rows = 1;
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            CellRecord cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
            if (x == -1 && z == 0)
                cell = {cell.Position, {0, 90, 0}, ShapeTypeEnum::Straight, LinkTypeEnum::In};
            if (x == 1 && z == 0)
                cell = {cell.Position, {0, 270, 0}, ShapeTypeEnum::Straight, LinkTypeEnum::Out};
            if (x == 0 && z == 0) cell.ShapeType = ShapeTypeEnum::Straight;
            level.LevelGrid.push_back(cell);
        }
    }
    return level;
}

// Entry indices of OneByOneLevel.
inline constexpr int kSourceEntry = 1;
inline constexpr int kInnerEntry = 4;
inline constexpr int kOutletEntry = 7;

} // namespace rivulet::game::test
