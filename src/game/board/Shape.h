#pragma once
// A piece of an inner cell, and the player's only move: a tap turns it a quarter turn about
// the vertical axis. The turn lifts the piece a little, turns it and sets it down over the
// tuning record's duration and curves, while its ground shadow stays on the ground and fades.
//
// Events of one turn, always in this order: RotateStartEvent from inside StartRotating or
// Undo (the water network cuts the flow there), then, at least one frame after the last
// movement, RotateFinishEvent with Normal or Undo (the network lets the water back in).

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/board/AbstractShape.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class MeshFilter;
class SpriteRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class AbstractCell;
class BoardBatching;

class Shape : public AbstractShape {
public:
    // The channel model: what a fixed straight mirrors and what the board batcher moves.
    // Set in the template.
    engine::Ref<engine::MeshFilter> meshFilter;
    bool rotating = false;       // a turn is under way
    bool performingUndo = false; // the turn under way takes back the last one
    // The enclosing cell, looked up at start-up.
    engine::Ref<AbstractCell> cell;
    // Seconds to wait before the piece rejoins the board's combined mesh after a turn.
    float delay = 0.2f;
    engine::RoutineHandle setStaticRoutine;
    // The ground shadow: the first sprite renderer in the piece, looked up at start-up.
    engine::Ref<engine::SpriteRenderer> spriteAO;

    // A completed tap on the piece. Ignored while it turns.
    void OnClick();
    // Starts a normal turn unless it is refused, silently: the cell is a source or outlet,
    // the level is not running, the piece is a fixed type, or it is already turning.
    void StartRotating();
    // Whether the player may ever turn this piece: it is of a turnable type, in an inner
    // cell (the keyboard's focus rests only on such pieces).
    bool MayTurn() const { return !CellForbidsTurning() && !IsFixedType(); }
    // Starts turning back by a quarter turn; false (and nothing happens) while the piece turns.
    // Checks none of the refusals of a normal turn: the network's undo calls it for the piece
    // of the last recorded turn.
    bool Undo();
    // Mirrors a fixed straight at random (one of four scales of its model); other types keep
    // their scale. Runs once, when the piece is made.
    void RandomizeStraightFixed();

    // Keeps the board's combined mesh in step with the piece: before a turn (enable false,
    // cw the direction) and after it (enable true, after `delay`).
    engine::Routine SetStatic(bool enable, bool cw);
    // Stops the batching routine started last and starts `routine` in its place.
    void StartSetStaticRoutine(engine::Routine routine);

    // Hooks for animation clips that drive a turn themselves; the game's own turn does not
    // call them. FinishRotate during a turn would raise a second finish event.
    void StartRotate();
    void ApplyRotation();
    void FinishRotate();
    void FireRotateFinishEvent();

protected:
    void Awake() override;
    void Start() override;

private:
    // What one turn keeps while it runs. Each step applies only the change since the step
    // before, so the piece ends turned and lifted by exactly the curves' end values whatever
    // the frame times.
    struct TurnProgress {
        float duration = 0;
        float elapsed = 0;
        glm::vec3 rotation{0.0f};       // local Euler angles
        float prevRotationProgress = 0; // degrees applied so far
        glm::vec3 displacement{0.0f};   // local position
        float prevDisplacement = 0;     // lift applied so far
    };

    void BeginTurn(bool undo);
    engine::Routine Turn();
    void ApplyTurnStep(TurnProgress& turn, float t);
    bool CellForbidsTurning() const;
    bool LevelRunning() const;
    bool IsFixedType() const;
    static BoardBatching* Batcher();
};

} // namespace rivulet::game
