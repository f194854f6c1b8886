#pragma once
// A sheep grazing on its pasture: it stands and walks by turns at random, turns on the spot
// now and then, and turns back when it finds itself outside the pasture. It changes only
// its animator's triggers and its heading; the walk carries it along (the walking state's
// motion).
//
//   start-up   a whole r from 1 to 9: "cycle_offset" r / 10, so that sheep are out of step;
//              a turn after r / 10 seconds, and the first walk-or-stand choice after r
//   walk/stand a sheep that can walk alternates; walking lasts 4 to 7 whole seconds,
//              standing 12 to 23 ("move" or "stop" is set, the other reset); each change
//              starts a turn
//   turn       for one second, a rate of -90 to 89 whole degrees a second about the up
//              axis; a standing sheep turns again 1 to 3 whole seconds later. One turning
//              routine at a time: each new turn replaces the one before, so a sheep that
//              stands for a long time does not pile up turns and spin ever faster
//   outside    checked every frame: a sheep outside its pasture that faces away from it
//              stops ("stop"), all its routines end, and it turns half a full turn within
//              a second, at 180 degrees a second either way; it stands 5 seconds before
//              it may walk again. Checking every frame, rather than once at the border,
//              also brings back a sheep that turned outward again out there.
//
// A sheep moves in steps of stepInterval (its animator too): a little creature in the
// background need not be drawn again every frame.
//
// While the scenery rests (SceneryRest: the player has left the game alone for a while) a
// sheep stops where it is, lowers its head to graze and does nothing more, so that it costs
// no frames; a sheep still turning back into its pasture finishes the turn first. When the
// player stirs, it sets off again within a second, as after its start-up.
//
// Draws come from the sheep's own generator, seeded from the game's shared one when the
// sheep is made (tests seed either).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace rivulet::engine {
class Animator;
}

namespace rivulet::game {

class Pasture;

class SheepBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kMove = "move";
    static constexpr const char* kStop = "stop";
    static constexpr const char* kCycleOffset = "cycle_offset";
    // The animator's state of a sheep on the spot.
    static constexpr const char* kStandState = "Stand";
    static constexpr float kLeavingRate = 180.0f;
    static constexpr float kLeavingStand = 5.0f;

    SheepBehaviour();

    // The sheep's animator, on its own object; taken at start.
    engine::Ref<engine::Animator> animator;
    int canWalkHash;
    int stopHash;
    int cycleOffsetHash;
    // Whether this sheep ever walks.
    bool canWalk = true;
    // Whether it walks now.
    bool letsWalk = false;
    // The walk-or-stand routine.
    engine::RoutineHandle toWalkOrNot;
    // The pasture it keeps to; the nearest above it when not set. Without one it roams.
    engine::Ref<Pasture> pasture;
    engine::Random random;
    // Seconds between the sheep's steps; 0 moves it every frame.
    float stepInterval = 1.0f / 12.0f;

    engine::Routine ToWalkOrNotToWalk(float offset);
    engine::Routine Turn(float delay, bool leavingPasture);
    // The leaving rule (see above).
    void LeavePasture();

    // True from the leaving rule until its half turn is over.
    bool IsTurningBack() const { return turningBack_; }
    // True while it has settled for the scenery's rest.
    bool IsResting() const { return resting_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool FacesAwayFromPasture() const;
    void Settle();
    void Wake();

    engine::RoutineHandle turning_;
    bool turningBack_ = false;
    bool resting_ = false;
};

} // namespace rivulet::game
