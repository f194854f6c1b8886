#pragma once
// The guided first chapter, and the hint any level gives on demand.
//
// While the player is in chapter 0 and the "tutorial" key is on, the tutorial waits a while
// after the sky has cleared (6 s on the first level, 4 s more on each later one) and then
// points, again after each such wait, at the first piece that still stands wrong by the
// level's stored solution: a hand taps it and sparkles burst there. A game left alone
// (SceneryRest) is shown the move once, and the pointing goes on a wait after the next
// input. The level's designated piece (arcwayIndex[0]) pulses from the moment play starts
// until water first flows into a newly joined piece, but not while the game is left alone.
//
// At most one pointing routine runs: a new clearing of the sky replaces it, and a restart,
// a win or a loss stops it and puts the hand away.
//
// ShowHint is the on-demand hint (the overlay's hint button and the H key): the hand points
// at once at the next piece to turn, in any level, and the hint is counted.
//
// Sections: fields, the tutorial flag, handlers, the hint on demand, lifecycle.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

#include <vector>

namespace rivulet::engine {
class Animation;
class ParticleSystem;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {

class CloudsParticles;
class ConnectionManager;
class GameManager;
class Shape;

class TutorialManager : public engine::Behaviour {
public:
    // ---- fields ----
    // The level's single tutorial, or null.
    static TutorialManager* Instance();

    // Indices into the board's cell list of the pieces the tutorial designates; the first one
    // pulses until water first joins a new piece. Empty: nothing pulses.
    std::vector<int> arcwayIndex;
    // The hint particles; their object is the pointer, which carries the hand.
    engine::Ref<engine::ParticleSystem> tutorialPs;
    // The hand's tap, played from its start at every pointing.
    engine::Ref<engine::Animation> animation;

    // Seconds the tutorial waits before each pointing in level `levelNumber` of chapter 0.
    static float DelayFor(int levelNumber) { return static_cast<float>(levelNumber) * 4.0f + 6.0f; }

    // ---- the tutorial flag ----
    // The persistent key "tutorial": on when it holds 1 or is missing.
    static bool Tutorial();
    static void SetTutorial(bool on);

    // ---- handlers ----
    // The sky has cleared: in chapter 0 with the flag on, the pulse starts and the pointing
    // routine starts in place of any earlier one.
    void OnSkyBecomeClear();
    // Water flows into a newly joined piece: the designated piece stops pulsing for good.
    void OnWaterConnected();
    // A turn has ended; nothing follows from it.
    void OnFinishRotateEvent(Shape* shape, RotationType rotationType);
    // The pointing routine: wait, point, wait, point, ... until every piece is in place.
    engine::Routine StartTutorialAnimation();
    // Stops the pointing routine and puts the hand away.
    void StopPointing();
    bool Pointing() const { return pointing_.IsRunning(); }

    // ---- the hint on demand ----
    // Points at once at the next piece to turn; false (and nothing shown) when every piece is
    // in place, the level has no solution, or play is not running.
    bool ShowHint();
    // Hints shown since the level started or was last restarted.
    int HintsShown() const { return hintsShown_; }
    // Raised after a hint was shown or the count reset, with the new count.
    engine::Event<int> HintsShownChanged;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool InGuidedChapter() const;
    int LevelNumber() const;
    void ApplySetUpRules() const;
    void Subscribe();
    void Unsubscribe();
    void OnLevelEnded();
    void OnRestart();
    bool PointAtNextSection();
    void PointAt(const engine::Transform& section);
    void HidePointer();
    void StartDesignatedPulse();
    class ShapeTutorialAnimator* DesignatedPulse() const;

    engine::RoutineHandle pointing_;
    int hintsShown_ = 0;
    engine::Ref<CloudsParticles> sky_;
    engine::Ref<ConnectionManager> network_;
    engine::Ref<GameManager> session_;
};

} // namespace rivulet::game
