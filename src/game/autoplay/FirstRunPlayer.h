#pragma once
// A fresh install's first run, played by the autoplayer from the start-up scene: the game
// opens the first level directly, and the player continues from each level to the next
// through its chapter, as a new player would.

#include "game/autoplay/Autoplayer.h"

#include <iosfwd>

namespace rivulet::engine {
class HeadlessRunner;
}

namespace rivulet::game {

// Whether a first run's first level can be played: its session runs and the screen has
// stopped fading in (the fader swallows taps until it rests; a player waits for the
// picture, and so does the autoplayer).
bool FirstRunLevelPlayable();

// Opens the game at the start-up scene in the world `runner` steps (unless it is open
// already) and plays a fresh install's first run with the autoplayer: the first level,
// then every further level of its chapter by the continue choice, one report line per
// level to `out`. Returns 0 when every level ended, 1 when the player gave up, and 2 when
// the data folder has been played before (that start opens the menu, not a level).
int AutoplayFirstRun(engine::HeadlessRunner& runner, std::ostream& out,
                     AutoplayWay way = AutoplayWay::Solution);

} // namespace rivulet::game
