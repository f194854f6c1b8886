#include "game/puzzle/PlaySimulation.h"

#include "game/puzzle/Flow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Sections: the order of play, the water at a moment, the clock.

namespace rivulet::puzzle {

namespace {

// ---- the order of play ----

struct Tap {
    int cell;
    double start; // seconds from the start of play to the turn's start; it lasts turnSeconds
};

// Cells whose channels differ from the answer's, nearest the source first.
std::vector<int> PiecesInOrder(const Board& board, const std::vector<int>& answer) {
    const std::optional<int> source = board.SourceIndex();
    const GridPos from = source ? board.PositionOf(*source) : GridPos{};
    std::vector<int> cells;
    for (int cell = 0; cell < board.CellCount(); ++cell)
        if (board.CanTurn(cell) &&
            board.OpenSidesAt(cell) != OpenSides(board[cell].piece, answer[static_cast<std::size_t>(cell)]))
            cells.push_back(cell);
    const auto distance = [&](int cell) {
        const GridPos at = board.PositionOf(cell);
        return std::abs(at.x - from.x) + std::abs(at.z - from.z);
    };
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) { return distance(a) < distance(b); });
    return cells;
}

// Every tap of the play, in order, with when it starts.
std::vector<Tap> PlanTaps(const Board& board, const std::vector<int>& answer, const PlayPace& pace) {
    std::vector<Tap> taps;
    double now = pace.lookSeconds;
    for (int cell : PiecesInOrder(board, answer)) {
        const SideSet wanted = OpenSides(board[cell].piece, answer[static_cast<std::size_t>(cell)]);
        for (int quarter = board[cell].quarter; OpenSides(board[cell].piece, quarter) != wanted; ++quarter) {
            now += pace.thinkSeconds + pace.tapSeconds;
            taps.push_back({cell, now});
            now += pace.turnSeconds;
        }
    }
    return taps;
}

// ---- the water at a moment ----

// The board at `time`: every tap that has started has turned its piece, except that a piece
// still turning carries no water at all (its ends have left their partners).
Board BoardAt(const Board& start, const std::vector<Tap>& taps, double time, const PlayPace& pace) {
    Board board = start;
    for (const Tap& tap : taps) {
        if (tap.start > time) break;
        if (time < tap.start + pace.turnSeconds) {
            board[tap.cell].piece = PieceType::Empty;
            continue;
        }
        board[tap.cell].quarter = NormalQuarter(board[tap.cell].quarter + 1);
    }
    return board;
}

bool SpillsAt(const Board& start, const std::vector<Tap>& taps, double time, const PlayPace& pace) {
    return Flood(BoardAt(start, taps, time, pace)).Spilling();
}

} // namespace

// ---- the clock ----

PlayRecord SimulatePlay(const Board& board, const std::vector<int>& answer, const PlayPace& pace) {
    PlayRecord record;
    if (static_cast<int>(answer.size()) != board.CellCount() || pace.tickSeconds <= 0.0) return record;
    const std::vector<Tap> taps = PlanTaps(board, answer, pace);
    record.taps = static_cast<int>(taps.size());
    record.seconds = taps.empty() ? 0.0 : taps.back().start + pace.turnSeconds;
    // The timer's first tick comes one interval after play starts; the last one that can
    // find water spilling comes just after the last turn has ended.
    const int lastTick = static_cast<int>(std::ceil(record.seconds / pace.tickSeconds));
    for (int tick = 1; tick <= lastTick; ++tick)
        if (SpillsAt(board, taps, tick * pace.tickSeconds, pace)) ++record.spillTicks;
    return record;
}

} // namespace rivulet::puzzle
