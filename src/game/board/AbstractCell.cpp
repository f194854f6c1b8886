/*
 * Swaps the piece in a board cell for a fresh copy of a template. ReplacePiece records the wanted
 * type and role, clears the cell, then makes up to two rounds of finding a template, copying it
 * and checking the copy before it marks the outer exit. The old piece goes first, so a failed
 * search leaves the cell empty while the stored type and role still hold the request.
 */
#include "game/board/AbstractCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/AbstractShape.h"
#include "game/board/ModuleConnector.h"
#include "game/board/PieceTemplates.h"

#include <glm/geometric.hpp>

namespace rivulet::game {

void AbstractCell::SetType(ShapeTypeEnum, LinkTypeEnum) {
    engine::Log::Error("AbstractCell: " + gameObject->Name() +
                       " cannot make a piece; only a Cell or a BorderCell can");
}

AbstractShape* AbstractCell::Piece() const {
    return GetComponentInChildren<AbstractShape>(true);
}

bool AbstractCell::MarkOuterEnd(AbstractShape& piece, LinkTypeEnum linkType, glm::vec3 centre) {
    if (linkType == LinkTypeEnum::Regular) return true;
    const std::vector<ModuleConnector*> exits = piece.GetExits();
    if (exits.size() < 2) return false;
    // With distances 3 and 2 the first exit is marked; with 2 and 2 the strict comparison fails
    // and the second is.
    const bool firstIsOuter = glm::distance(exits[0]->transform->Position(), centre) >
                              glm::distance(exits[1]->transform->Position(), centre);
    // Only the flag picked here is written; the other one keeps its value on both exits.
    bool ModuleConnector::*mark =
        linkType == LinkTypeEnum::In ? &ModuleConnector::IsStarter : &ModuleConnector::IsFinal;
    exits[0]->*mark = firstIsOuter;
    exits[1]->*mark = !firstIsOuter;
    return true;
}

AbstractShape* AbstractCell::ReplacePiece(ShapeTypeEnum shape, LinkTypeEnum linkType, bool turnableOnly,
                                          Placement placement) {
    ShapeType = shape;
    LinkType = linkType;
    RemoveChildren();
    if (shape == ShapeTypeEnum::Empty) return nullptr;

    // The kept answers first; when they find nothing, or name a template whose copy turns out
    // to provide something else, ask every template afresh once.
    for (const bool fresh : {false, true}) {
        const engine::ObjectTemplate* pieceTemplate = FindTemplate(shape, turnableOnly, fresh);
        if (!pieceTemplate) continue;
        engine::GameObject* copy = PlaceCopy(*pieceTemplate, placement);
        AbstractShape* piece = copy ? copy->GetComponentInChildren<AbstractShape>() : nullptr;
        // The piece must sit on the copy's root and have the requested type, since a kept answer
        // may be out of date.
        if (piece && piece->gameObject == copy && piece->ShapeType == shape) {
            MarkOuterEnd(*piece, linkType, glm::vec3(0.0f));
            return piece;
        }
        // The rejected copy is already attached to the cell, so left alone it would stand beside
        // the next round's piece and Piece() could return it.
        if (copy) engine::DestroyImmediate(copy);
    }
    return nullptr;
}

const engine::ObjectTemplate* AbstractCell::FindTemplate(ShapeTypeEnum shape, bool turnableOnly,
                                                         bool fresh) const {
    for (const engine::ObjectTemplate& pieceTemplate : CellTemplates) {
        const std::optional<PieceTemplateInfo> info = PieceTemplates::InfoOf(pieceTemplate, fresh);
        if (info && info->type == shape && (info->turnable || !turnableOnly)) return &pieceTemplate;
    }
    return nullptr;
}

engine::GameObject* AbstractCell::PlaceCopy(const engine::ObjectTemplate& pieceTemplate,
                                            Placement placement) {
    if (placement == Placement::PlaceThenAttach)
        return engine::Instantiate(pieceTemplate, transform->Position(), transform->Rotation(), transform);
    engine::GameObject* copy = engine::Instantiate(pieceTemplate, transform);
    if (copy) copy->transform.SetPositionAndRotation(transform->Position(), transform->Rotation());
    return copy;
}

void AbstractCell::RemoveChildren() {
    // The count is read again on each pass because every destroyed child shortens the list.
    while (transform->ChildCount() > 0)
        engine::DestroyImmediate(transform->GetChild(transform->ChildCount() - 1)->gameObject);
}

} // namespace rivulet::game
