#pragma once
// Budgets worked out from the level, never guessed. A turn budget leaves three stars to a
// player who needs a few taps more than the fewest (the margin). A water budget is measured
// by playing the level (PlaySimulation) at two paces: it leaves three stars to a player who
// thinks a couple of seconds before every tap, and still a win, with a tenth to spare, to a
// first-time player who looks the board over first and takes several times as long. Each is the least budget
// the game's own star rule grades that way.

#include "game/core/LevelFeatures.h"
#include "game/puzzle/Board.h"
#include "game/puzzle/PlaySimulation.h"

#include <string>
#include <vector>

namespace rivulet::tools {

// Taps beyond the fewest that still earn three stars in a turn budget.
int TurnMargin(int fewestTurns);
int TurnBudget(int fewestTurns);

// The pace three stars are measured at, and the slower one a win is: a first look over the
// board (half a second a cell) and five seconds' thought before every tap.
puzzle::PlayPace ThreeStarPace();
puzzle::PlayPace FirstTimePace(const puzzle::Board& board);
// The water budget of a level played to `answer` at both paces.
int WaterBudget(const puzzle::Board& board, const std::vector<int>& answer);

// Mode `mode` with its budget for `board`, whose cheapest answer takes `fewestTurns` taps to
// `answer`.
game::LevelFeatures BudgetFor(game::GameModesEnum mode, const puzzle::Board& board,
                              const std::vector<int>& answer, int fewestTurns);

// What is wrong with the budget of `features` by the rules above: too tight for three stars
// with the margin, or so loose the budget means nothing. Empty when it is sound.
std::vector<std::string> CheckBudget(const game::LevelFeatures& features, const puzzle::Board& board,
                                     const std::vector<int>& answer, int fewestTurns);

} // namespace rivulet::tools
