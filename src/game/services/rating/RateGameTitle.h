#pragma once
// The menu's reminder to rate the game, beside the rate button: it shows (and plays its
// animation) only until the game has been rated, in the chapters listed, while the first
// level of the current chapter is still open, that is right after the player has reached
// a new chapter. Decided once, when its object is made: the menu is made anew each visit.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace rivulet::engine {
class Animation;
}

namespace rivulet::game {

class RateGameTitle : public engine::Behaviour {
public:
    // Set by the scene builder before the object wakes.
    std::vector<int> chapters;
    engine::Ref<engine::Animation> animation;

    // Whether the title shows in `chapter` with the progress and the keys as they are.
    static bool ShowsIn(int chapter, const std::vector<int>& chapters);

protected:
    void Awake() override;
};

} // namespace rivulet::game
