/*
 * Finds out which piece a template builds, and whether it can turn, by reading the root of a
 * throwaway copy. InfoOf answers from one table shared by all callers and runs Probe only for a
 * new name or on request.
 */
#include "game/board/PieceTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/board/AbstractShape.h"
#include "game/board/Shape.h"

#include <map>
#include <string>

namespace rivulet::game::PieceTemplates {
namespace {

std::map<std::string, std::optional<PieceTemplateInfo>>& Known() {
    static std::map<std::string, std::optional<PieceTemplateInfo>> known;
    return known;
}

std::optional<PieceTemplateInfo> Probe(const engine::ObjectTemplate& pieceTemplate) {
    // Under an inactive holder nothing of the copy wakes, so building it has no effects.
    engine::GameObject* holder = engine::GameObject::Create("Piece template probe");
    holder->SetActive(false);
    std::optional<PieceTemplateInfo> info;
    if (engine::GameObject* copy = engine::Instantiate(pieceTemplate, &holder->transform)) {
        if (const auto* piece = copy->GetComponent<AbstractShape>())
            info = PieceTemplateInfo{piece->ShapeType, dynamic_cast<const Shape*>(piece) != nullptr};
    }
    // The copy goes with its holder, at once. The answer holds plain values, so it outlives both.
    engine::DestroyImmediate(holder);
    return info;
}

} // namespace

std::optional<PieceTemplateInfo> InfoOf(const engine::ObjectTemplate& pieceTemplate, bool fresh) {
    if (!pieceTemplate.Valid()) return std::nullopt;
    auto& known = Known();
    auto found = known.find(pieceTemplate.Name());
    // An empty answer is kept too: a template without a piece is not built again until a caller
    // asks for a fresh probe.
    if (found == known.end())
        found = known.emplace(pieceTemplate.Name(), Probe(pieceTemplate)).first;
    else if (fresh)
        found->second = Probe(pieceTemplate);
    return found->second;
}

} // namespace rivulet::game::PieceTemplates
