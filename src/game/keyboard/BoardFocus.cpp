/*
 * Lets the focus rest on board cells and turns the pieces they hold. The base scope asks Targets
 * for the cells with a turnable piece and DefaultTarget for the starting one, then passes key
 * presses to Activate and OnKey and has PlaceRing lay the ring. The focus is kept as a cell, and
 * its piece is looked up through PieceOf at each use, so nothing here holds on to a piece.
 */
#include "game/keyboard/BoardFocus.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"

#include <limits>

namespace rivulet::game {
namespace {

// The flat ring faces up: the sprite's plane turned from x-y into x-z.
const glm::quat kLyingFlat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));

// Null for a null cell, for one without an AbstractCell and for one whose piece is not a Shape, so
// callers need a single check.
Shape* PieceOf(const engine::GameObject* cell) {
    const AbstractCell* holder = cell ? cell->GetComponent<AbstractCell>() : nullptr;
    return holder ? dynamic_cast<Shape*>(holder->Piece()) : nullptr;
}

} // namespace

BoardManager* BoardFocus::Board() const {
    return board ? board.get() : BoardManager::Instance();
}

bool BoardFocus::Live() const {
    // The design room's board answers its own tools.
    return Board() && Session() && !InDesignRoom() && engine::Camera::Main();
}

std::vector<FocusScope::Target> BoardFocus::Targets() const {
    std::vector<Target> targets;
    const BoardManager* holder = Board();
    const engine::Camera* camera = engine::Camera::Main();
    if (!holder || !camera) return targets;
    for (const engine::Ref<engine::GameObject>& cell : holder->boardCellList) {
        const Shape* piece = PieceOf(cell.get());
        if (!piece || !piece->MayTurn() || !cell->ActiveInHierarchy()) continue;
        targets.push_back({cell.get(), glm::vec2(camera->WorldToScreenPoint(cell->transform.Position()))});
    }
    return targets;
}

Shape* BoardFocus::FocusedPiece() const {
    return PieceOf(Focused());
}

// EnsureFocus calls this with a non-empty list, which Targets gives only while there is a board,
// so holder is set. Without an In cell the distances are measured from the world origin; with
// several, the last one counts.
int BoardFocus::DefaultTarget(const std::vector<Target>& targets) const {
    const BoardManager* holder = Board();
    glm::vec3 source{0.0f};
    for (const engine::Ref<engine::GameObject>& cell : holder->boardCellList) {
        const AbstractCell* found = cell ? cell->GetComponent<AbstractCell>() : nullptr;
        if (found && found->LinkType == LinkTypeEnum::In) source = cell->transform.Position();
    }
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        const float distance = glm::distance(targets[i].object->transform.Position(), source);
        // The margin keeps the earlier target when two are nearly level: 0.99995 after 1.0 changes
        // nothing, 0.9 does.
        if (distance < best - 1e-4f) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void BoardFocus::Activate(engine::GameObject& target) {
    if (Shape* piece = PieceOf(&target)) piece->OnClick();
}

bool BoardFocus::OnKey(const engine::InputSystem::KeyPress& press) {
    if (press.key != 'r' || press.ctrl) return false;
    if (GameManager* session = Session()) session->RestartFromPlay();
    return true;
}

void BoardFocus::PlaceRing(engine::GameObject* target) {
    if (!target) {
        ring_.Hide();
        return;
    }
    const glm::vec3 at = target->transform.Position() + glm::vec3(0.0f, kRingHeight, 0.0f);
    // The flattening turn applies first, then the cell's own rotation, so the ring turns with its
    // cell.
    ring_.Show(*gameObject, at, target->transform.Rotation() * kLyingFlat, kRingSize);
}

} // namespace rivulet::game
