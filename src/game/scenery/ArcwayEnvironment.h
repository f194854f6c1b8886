#pragma once
// A decorative channel piece of the scenery, outside the board: the inflow piece that
// carries the water to the source shows full water from the start, and the outflow piece
// beyond an outlet is dry until the level is won, when it fills.
//
//   win       the outflow fills
//   restart   the inflow is full at once, the outflow drains
//   loss      in the limited-water mode both drain (the water ran out); otherwise nothing
//
// The piece's water is never counted among the fills of play, so it cannot hold up the
// rules' win or loss, and the piece is no part of the water network.

#include "engine/core/Object.h"
#include "game/scenery/LevelOutcomeListener.h"

namespace rivulet::game {

class AbstractShape;

class ArcwayEnvironment : public LevelOutcomeListener {
public:
    // The piece on this object, taken when it is made.
    engine::Ref<AbstractShape> shape;
    // True for the inflow piece, set before the piece is made.
    bool isIn = false;

    void OnLevelPassed() override;
    void OnLevelRestart() override;
    void OnLevelLoose() override;

protected:
    void Awake() override;

private:
    void Drain();
};

} // namespace rivulet::game
