#pragma once
// The rules' decisions as plain functions of what the level shows at one moment: won, lost
// or still in play, and the stars a win earns. GameModeManager gathers the moment from its
// counters and the water network, and asks when its mode decides: Simple when the outlet is
// reached (and again once the fills end), LimitedSteps every frame, LimitedWater at each
// water tick, after charging it.
//
//   Simple        won when the outlet is reached and nothing fills; never lost.
//   LimitedSteps  won when the outlet is reached and nothing spills (on a board with a tee,
//                 once nothing fills either); lost when the turns are used up and nothing
//                 fills, without a win.
//   LimitedWater  won when the outlet is reached and nothing spills or fills; otherwise lost
//                 once no water budget is left.

#include "game/core/Enums.h"

namespace rivulet::game {

struct PlayMoment {
    GameModesEnum mode = GameModesEnum::Simple;
    int turnsLeft = 0; // may be below 0: turns that finish after the budget still count
    int waterLeft = 0;
    bool outletReached = false;
    bool spilling = false; // a waterfall runs
    bool filling = false;  // a channel is still filling
    // A tee's third end may still spill while it fills, so with one on the board a turn
    // budget's win waits for the fills to end.
    bool teeOnBoard = false;
};

enum class Verdict { Playing, Won, Lost };

Verdict Judge(const PlayMoment& moment);

// The state a win earns: Passed in Simple; in LimitedWater the share of the budget left
// (0.4 and more three stars, 0.2 and more two, the boundaries reaching the higher grade);
// in LimitedSteps the turns left (7 or more three stars, 4 to 6 two); one star below.
LevelStateEnum StarsEarned(GameModesEnum mode, int turnsLeft, int waterLeft, int waterMax);
// The two grades on their own numbers, 1 to 3. A zero budget has no share: one star.
int StarsForShareLeft(int left, int max);
int StarsForTurnsLeft(int turnsLeft);

} // namespace rivulet::game
