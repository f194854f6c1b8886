#pragma once
// Keyboard play on the board: the focus rests on the pieces the player may turn, a ring
// lying on the focused cell. Enter or Space turns the focused piece as a tap on it would;
// R restarts the level while it plays. (U, Ctrl+Z and Backspace take a turn back, Ctrl+Y and
// Ctrl+Shift+Z make it again, H asks for a hint and Escape goes back: the level's controls
// and the level loader answer those, with or without the focus.)
//
// The focus starts on the turnable piece nearest the source, where the water comes in.

#include "game/keyboard/FocusScope.h"
#include "game/keyboard/SceneFocusRing.h"

namespace rivulet::game {

class BoardManager;
class Shape;

class BoardFocus : public FocusScope {
public:
    // The board of the level scene; BoardManager::Instance() when not set.
    engine::Ref<BoardManager> board;

    // The ring's height over the ground: above a piece's walls and its lift while it turns.
    static constexpr float kRingHeight = 0.3f;
    // Cells across the ring.
    static constexpr float kRingSize = 1.06f;

    bool Live() const override;
    std::vector<Target> Targets() const override;
    // The focused piece; null while the focus rests on none.
    Shape* FocusedPiece() const;

protected:
    int DefaultTarget(const std::vector<Target>& targets) const override;
    void Activate(engine::GameObject& target) override;
    bool OnKey(const engine::InputSystem::KeyPress& press) override;
    void PlaceRing(engine::GameObject* target) override;

private:
    BoardManager* Board() const;

    SceneFocusRing ring_{"focus_ring_square", 5};
};

} // namespace rivulet::game
