#pragma once
// A cell of the board: it knows its piece type and role and makes its piece from its list of
// piece templates. Inner cells are `Cell`s, the border ring's are `BorderCell`s.
//
// Making a piece (SetType): every child of the cell is destroyed at once; unless the type is
// Empty, a copy of the first template whose root piece provides that type is placed at the
// cell and attached to it; for a source (In) or outlet (Out) cell, of the piece's first two
// exits the one farther from the world origin gets the mark, the second on a tie. A type
// with no template leaves the cell empty.

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "game/core/Enums.h"

#include <glm/vec3.hpp>
#include <vector>

namespace rivulet::game {

class AbstractShape;

class AbstractCell : public engine::Behaviour {
public:
    ShapeTypeEnum ShapeType = ShapeTypeEnum::Empty;
    LinkTypeEnum LinkType = LinkTypeEnum::Regular;
    // Piece templates, set in the cell's template; the root of each carries the piece.
    engine::TemplateList CellTemplates;

    // Makes the piece again from the stored type and role.
    virtual void UpdateShapeType() = 0;
    // Stores both values and makes the matching piece (see above). The base refuses with an
    // error: only the two cell classes know how to place a piece.
    virtual void SetType(ShapeTypeEnum shape, LinkTypeEnum linkType);

    // The cell's piece: the first piece in its subtree, inactive ones included; null when empty.
    AbstractShape* Piece() const;

    // Sets `IsStarter` (In) or `IsFinal` (Out) on the one of the piece's first two exits that
    // lies farther from `centre` (the second on a tie) and clears it on the other. False, with
    // nothing changed, when the piece has fewer than two exits; true for a Regular cell.
    static bool MarkOuterEnd(AbstractShape& piece, LinkTypeEnum linkType, glm::vec3 centre);

protected:
    // How a cell class puts a fresh copy of a piece template in place.
    enum class Placement {
        PlaceThenAttach, // at the cell's world placement, then attached keeping it
        AttachThenPlace, // attached first, then given the cell's world placement
    };

    // The steps of SetType shared by both cell classes. `turnableOnly` matches only templates
    // whose root carries a Shape. Returns the new piece, or null when the cell stays empty.
    AbstractShape* ReplacePiece(ShapeTypeEnum shape, LinkTypeEnum linkType, bool turnableOnly,
                                Placement placement);

private:
    const engine::ObjectTemplate* FindTemplate(ShapeTypeEnum shape, bool turnableOnly, bool fresh) const;
    engine::GameObject* PlaceCopy(const engine::ObjectTemplate& pieceTemplate, Placement placement);
    void RemoveChildren();
};

} // namespace rivulet::game
