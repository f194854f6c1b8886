#pragma once
// What a piece template provides, read from the root of a copy that is built and thrown away
// without waking, so that a cell can pick its template by type. Answers are kept by template
// name, as names identify templates in the registry too; a cell that finds no template for a
// type, or whose copy provides another type than the kept answer said, asks afresh, so a
// reused name costs a probe rather than a wrong piece.

#include "engine/core/Template.h"
#include "game/core/Enums.h"

#include <optional>

namespace rivulet::game {

struct PieceTemplateInfo {
    ShapeTypeEnum type = ShapeTypeEnum::Empty;
    bool turnable = false; // the root carries a Shape (an inner cell's piece)
};

namespace PieceTemplates {
// None when the template builds nothing or its root carries no piece. `fresh` probes again
// instead of using the kept answer.
std::optional<PieceTemplateInfo> InfoOf(const engine::ObjectTemplate& pieceTemplate, bool fresh = false);
} // namespace PieceTemplates

} // namespace rivulet::game
