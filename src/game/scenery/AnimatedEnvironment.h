#pragma once
// A piece of scenery with its own animation for the win: it plays when the level is won and
// is rewound to its first frame when the level restarts; a loss leaves it alone.

#include "engine/core/Object.h"
#include "game/scenery/LevelOutcomeListener.h"

namespace rivulet::engine {
class Animation;
}

namespace rivulet::game {

class AnimatedEnvironment : public LevelOutcomeListener {
public:
    // The object's own animation, taken when it is made.
    engine::Ref<engine::Animation> animation;

    void OnLevelPassed() override;
    void OnLevelRestart() override;

protected:
    void Awake() override;
};

} // namespace rivulet::game
