#pragma once
// The board's object templates, registered by name: the board holder (named by the tuning
// record's boardTemplate), the inner cell with every piece template, and the border cell with
// the border's end piece. Cells are bare holders: their piece is their only child.

#include "engine/core/Template.h"

namespace rivulet::game::BoardTemplates {

inline constexpr const char* kBoardHolder = "BoardHolder";
inline constexpr const char* kCell = "Cell";
inline constexpr const char* kBorderCell = "BorderCell";

const engine::ObjectTemplate& BoardHolder();
const engine::ObjectTemplate& InnerCell();
const engine::ObjectTemplate& BorderCell();

// Registers the board holder, both cells, every piece and the waterfall with the template
// registry, so records can name them. Registering again replaces them with equal ones.
void RegisterAll();

} // namespace rivulet::game::BoardTemplates
