#include "game/puzzle/Difficulty.h"

#include "game/puzzle/Flow.h"

#include <algorithm>
#include <cmath>

namespace rivulet::puzzle {

namespace {

int PiecesToTurn(const Board& board, const SolveResult& answer) {
    Board won = board;
    won.SetQuarters(answer.quarters);
    const Flow flow = Flood(won);
    int pieces = 0;
    for (int cell = 0; cell < board.CellCount(); ++cell)
        if (flow.watered[static_cast<std::size_t>(cell)] && board.OpenSidesAt(cell) != won.OpenSidesAt(cell))
            ++pieces;
    return pieces;
}

} // namespace

Difficulty RateDifficulty(const Board& board, const SolveResult& answer) {
    Difficulty difficulty;
    difficulty.fewestTurns = answer.turns;
    difficulty.piecesToTurn = answer.HasAnswer() ? PiecesToTurn(board, answer) : 0;
    difficulty.searchSteps = answer.steps;
    difficulty.cells = board.Cols() * board.Rows();
    difficulty.routes = CountRoutes(board, answer.turns + kRouteSlack, kRouteCap).routes;
    difficulty.score = DifficultyScore(difficulty);
    return difficulty;
}

double DifficultyScore(const Difficulty& difficulty) {
    // Taps and pieces count most; the search and the board's size add by their order of
    // magnitude; each doubling of the ways to win takes off a little.
    const double routes = std::max(difficulty.routes, 1);
    return static_cast<double>(difficulty.fewestTurns) + 1.5 * difficulty.piecesToTurn +
           2.0 * std::log2(1.0 + static_cast<double>(difficulty.searchSteps)) +
           0.2 * static_cast<double>(difficulty.cells) - 3.0 * std::log2(routes);
}

} // namespace rivulet::puzzle
