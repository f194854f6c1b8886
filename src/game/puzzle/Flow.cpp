/*
 * Settles the water with a breadth-first flood from the source cell. Each cell taken from the
 * queue has its exits sorted into crossings, outlet ends and spills, and a crossing queues the
 * neighbour if it is still dry. The helpers judge one exit at a time.
 */
#include "game/puzzle/Flow.h"

#include <algorithm>

namespace rivulet::puzzle {

namespace {

// The source's outer end starts the water; it never passes water outwards, and water
// reaching it from a neighbour finds the source already full.
bool IsStarterEnd(const Board& board, const Flow& flow, ExitRef exit) {
    return flow.source && exit.cell == *flow.source && board.OuterEnd(exit.cell) == exit.side;
}

bool IsOutletEnd(const Board& board, ExitRef exit) {
    return board[exit.cell].role == CellRole::Out && board.OuterEnd(exit.cell) == exit.side;
}

// The neighbouring cell whose exit faces `exit`, or -1.
int PartnerCell(const Board& board, ExitRef exit) {
    const int neighbour = board.NeighbourIndex(exit.cell, exit.side);
    // Both pieces must be open: an exit on PlusX (1) needs the neighbour open on MinusX (3).
    if (neighbour < 0 || !board.OpenSidesAt(neighbour).Has(Opposite(exit.side))) return -1;
    return neighbour;
}

} // namespace

int Flow::WateredCount() const {
    return static_cast<int>(std::count(watered.begin(), watered.end(), true));
}

Flow Flood(const Board& board) {
    Flow flow;
    flow.watered.assign(static_cast<std::size_t>(board.CellCount()), false);
    flow.source = board.SourceIndex();
    // With no source, `watered` is still sized, all false.
    if (!flow.source) return flow;

    std::vector<int> queue{*flow.source};
    flow.watered[static_cast<std::size_t>(*flow.source)] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int cell = queue[next];
        for (Side side : ExitsOf(board[cell].piece, board[cell].quarter)) {
            const ExitRef exit{cell, side};
            flow.reached.push_back(exit);
            // Already listed as reached; without this skip, a starter end facing nothing would
            // count as a spill and block Solved().
            if (IsStarterEnd(board, flow, exit)) continue;

            const int partner = PartnerCell(board, exit);
            if (partner >= 0) {
                if (!flow.watered[static_cast<std::size_t>(partner)]) {
                    // Marked when queued, not when taken, so loops end and no cell's exits are
                    // listed twice.
                    flow.watered[static_cast<std::size_t>(partner)] = true;
                    queue.push_back(partner);
                }
            } else if (IsOutletEnd(board, exit)) {
                flow.outlets.push_back(exit);
            } else {
                flow.spills.push_back(exit);
            }
        }
    }
    return flow;
}

} // namespace rivulet::puzzle
