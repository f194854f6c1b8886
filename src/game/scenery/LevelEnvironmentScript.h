#pragma once
// The script at the root of a level's scenery: the animations that run when the level is
// won (birds fly up, a sail turns, a pond fills) and rest at their first frame otherwise,
// and callbacks for the level's moments.
//
// It listens whether or not it has animations, so its callbacks fire in every level. A
// restart rewinds the animations only after a win: a level restarted before it was ever
// won leaves them where they are.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/scenery/LevelOutcomeListener.h"

#include <vector>

namespace rivulet::engine {
class Animation;
}

namespace rivulet::game {

class LevelEnvironmentScript : public LevelOutcomeListener {
public:
    std::vector<engine::Ref<engine::Animation>> animations;
    engine::Event<> onGameInit;
    engine::Event<> onLevelPassed;
    engine::Event<> onLevelRestart;
    engine::Event<> onLevelLoose;
    // Set by the first win, never reset.
    bool wasPassed = false;

    void OnGameInit() { onGameInit.Raise(); }
    void OnLevelPassed() override;
    void OnLevelRestart() override;
    void OnLevelLoose() override;

    // Rests an animation at its first frame: rewind, play, sample, stop.
    static void RewindToStart(engine::Animation& animation);

protected:
    void Start() override;
};

} // namespace rivulet::game
