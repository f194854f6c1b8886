#pragma once
// The earthen plinth under a board, border ring included, rebuilt to the board's size every
// time one has been built. It lives beside the board holder, not in it: the holder's children
// are the cells alone.

#include "game/scenes/FollowsBoard.h"

namespace rivulet::game {

class BoardPlinth : public FollowsBoard {
public:
    static constexpr float kDepth = 0.14f;
    // How far the plinth reaches past the ring's outer edge.
    static constexpr float kOverhang = 0.12f;

    // Fits the plinth to the current board; nothing without one.
    void Fit();

protected:
    void OnBoardBuilt() override { Fit(); }
};

} // namespace rivulet::game
