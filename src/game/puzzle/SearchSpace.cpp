/*
 * Builds the tables that a search over a board reads. MakeSearchSpace first gathers each cell's
 * orientations, partnerless ends and outlet flag, then prunes orientations until a pass drops
 * nothing, and last runs a shortest-path search backwards from the outlets. The order matters:
 * pruning reads the partnerless ends, and the tap counts are tighter when they are taken over the
 * pruned choices.
 */
#include "game/puzzle/SearchSpace.h"

#include <functional>
#include <queue>
#include <utility>

namespace rivulet::puzzle {

namespace {

// Ends that need no partner: the source's outer end and every outlet's outer end.
SideSet TerminalSides(const Board& board, int cell, std::optional<int> source) {
    const std::optional<Side> outer = board.OuterEnd(cell);
    if (!outer) return {};
    // Compares an optional with an int, so on a board without a source this is false for every
    // cell.
    const bool isSource = source == cell;
    const bool isOutlet = board[cell].role == CellRole::Out;
    return (isSource || isOutlet) ? SideSet{*outer} : SideSet{};
}

// Gives false for a cell with no choices left, so an Empty neighbour blocks a side just as the
// board's edge does.
bool OpensTowards(const OrientationChoices& choices, Side side) {
    for (const Orientation& orientation : choices)
        if (orientation.sides.Has(side)) return true;
    return false;
}

// Judges each open side on its own against one neighbour. An orientation that passes may still
// fail once several neighbours must fit together, which is left to the search.
bool Hopeless(const Board& board, const SearchSpace& space, int cell, const Orientation& orientation) {
    for (Side side : kAllSides) {
        if (!orientation.sides.Has(side) || space.terminal[static_cast<std::size_t>(cell)].Has(side))
            continue;
        const int neighbour = board.NeighbourIndex(cell, side);
        if (neighbour < 0 ||
            !OpensTowards(space.choices[static_cast<std::size_t>(neighbour)], Opposite(side)))
            return true;
    }
    return false;
}

// One pass over the board; true when some choice was dropped.
bool DropHopelessChoices(const Board& board, SearchSpace& space) {
    bool dropped = false;
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        OrientationChoices& choices = space.choices[static_cast<std::size_t>(cell)];
        OrientationChoices kept;
        // Copying in order keeps the choices cheapest first, which the solver relies on when it
        // takes the first fitting one as the cheapest.
        for (const Orientation& orientation : choices)
            if (!Hopeless(board, space, cell, orientation)) kept.choices[kept.count++] = orientation;
        dropped = dropped || kept.count != choices.count;
        // Written back at once, so cells later in the same pass already test against the shorter
        // list.
        choices = kept;
    }
    return dropped;
}

using Queued = std::pair<int, int>; // taps, state

// Gives each outlet cell, for every open side that is not its terminal end, the taps of the
// cheapest orientation showing that side. These states start the backwards search.
void SeedOutlets(const SearchSpace& space, std::vector<int>& taps, std::vector<Queued>& seeds) {
    for (std::size_t cell = 0; cell < space.outlet.size(); ++cell) {
        if (!space.outlet[cell]) continue;
        for (const Orientation& orientation : space.choices[cell])
            for (Side entry : kAllSides) {
                if (!orientation.sides.Has(entry) || space.terminal[cell].Has(entry)) continue;
                // A state packs the cell and the side entered into one int: cell 5 entered by side
                // index 2 is 5 * 4 + 2 = 22.
                const std::size_t state = cell * kSideCount + static_cast<std::size_t>(SideIndex(entry));
                if (orientation.turns >= taps[state]) continue;
                taps[state] = orientation.turns;
                seeds.push_back({orientation.turns, static_cast<int>(state)});
            }
    }
}

// Taps from every (cell, side entered) to an outlet: a shortest-path search run backwards
// from the outlets, through turnable or fixed pieces in regular cells.
std::vector<int> TapsToOutlets(const Board& board, const SearchSpace& space) {
    std::vector<int> taps(space.choices.size() * kSideCount, SearchSpace::kNoWay);
    std::vector<Queued> seeds;
    SeedOutlets(space, taps, seeds);
    // std::greater puts the fewest taps on top, so states are settled in order of cost.
    std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queue(std::greater<>{},
                                                                           std::move(seeds));
    while (!queue.empty()) {
        const auto [done, state] = queue.top();
        queue.pop();
        // A state improved after being queued leaves its older, dearer entry behind; that entry is
        // skipped here.
        if (done != taps[static_cast<std::size_t>(state)]) continue;
        // The cell before: across the side this state was entered by, left by the facing side.
        const Side entered = SideFromIndex(state % kSideCount);
        const int before = board.NeighbourIndex(state / kSideCount, entered);
        // Cells with the In or Out role are not passed through, so a way ends at the first outlet
        // it enters.
        if (before < 0 || board[before].role != CellRole::Regular) continue;
        const Side exit = Opposite(entered);
        for (const Orientation& orientation : space.choices[static_cast<std::size_t>(before)]) {
            if (!orientation.sides.Has(exit)) continue;
            for (Side entry : kAllSides) {
                // Water must enter by a different open side than it leaves by: for a given exit a
                // Straight offers one entry, a Tee two.
                if (entry == exit || !orientation.sides.Has(entry)) continue;
                const auto earlier = static_cast<std::size_t>(before * kSideCount + SideIndex(entry));
                // Only a strictly cheaper way is queued: with done 2 and one turn, a state holding
                // 4 drops to 3, while one holding 3 stays. States at kNoWay are never queued, so
                // nothing is added to the largest int.
                if (done + orientation.turns >= taps[earlier]) continue;
                taps[earlier] = done + orientation.turns;
                queue.push({taps[earlier], static_cast<int>(earlier)});
            }
        }
    }
    return taps;
}

} // namespace

SearchSpace MakeSearchSpace(const Board& board) {
    SearchSpace space;
    const auto count = static_cast<std::size_t>(board.CellCount());
    space.source = board.SourceIndex();
    space.choices.resize(count);
    space.terminal.resize(count);
    space.outlet.assign(count, false);
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        space.choices[i] = OrientationsOf(board, cell);
        space.terminal[i] = TerminalSides(board, cell, space.source);
        // An Out cell without an outer end is not counted as an outlet, so it seeds no taps.
        space.outlet[i] = board[cell].role == CellRole::Out && board.OuterEnd(cell).has_value();
    }
    // A choice dropped late in a pass can strand a cell already visited, hence another pass.
    // Choices are only removed, so the loop ends.
    while (DropHopelessChoices(board, space)) {
    }
    space.tapsToOutlet = TapsToOutlets(board, space);
    return space;
}

} // namespace rivulet::puzzle
