#pragma once
// The earthen plinth under a board, border ring included, rebuilt to the board's size every
// time one has been built. It lives beside the board holder, not in it: the holder's children
// are the cells alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class BoardManager;

class BoardPlinth : public engine::Behaviour {
public:
    static constexpr float kDepth = 0.14f;
    // How far the plinth reaches past the ring's outer edge.
    static constexpr float kOverhang = 0.12f;

    // The board to stand under; set when the scene is built.
    engine::Ref<BoardManager> board;

    // Fits the plinth to the current board; nothing without one.
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Ref<BoardManager> listening_;
};

} // namespace rivulet::game
