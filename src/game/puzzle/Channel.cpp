#include "game/puzzle/Channel.h"

#include "game/puzzle/Flow.h"

#include <functional>
#include <limits>
#include <queue>
#include <utility>

// Sections: the walk, reading the channel back, retries.

namespace rivulet::puzzle {

namespace {

// A channel that needs a cell twice gives up after this many barred cells.
constexpr int kTries = 8;
constexpr int kUnreached = std::numeric_limits<int>::max();

// A place on the walk: a cell and the side the water enters it by.
int StateOf(int cell, Side entry) {
    return cell * kSideCount + SideIndex(entry);
}
int CellOf(int state) {
    return state / kSideCount;
}
Side EntryOf(int state) {
    return SideFromIndex(state % kSideCount);
}

// The side of a two-ended piece that is not `entry`.
Side OtherEnd(SideSet sides, Side entry) {
    for (Side side : kAllSides)
        if (sides.Has(side) && side != entry) return side;
    return entry;
}

bool PassesThrough(const Orientation& orientation, Side entry) {
    return orientation.sides.Count() == 2 && orientation.sides.Has(entry);
}

// ---- the walk ----

class Walk {
public:
    Walk(const Board& board, const SearchSpace& space, const std::vector<bool>& barred)
        : board_(board), space_(space), barred_(barred),
          cost_(static_cast<std::size_t>(board.CellCount() * kSideCount), kUnreached),
          previous_(cost_.size(), -1), via_(cost_.size()) {}

    // The state at the outlet the cheapest walk ends in, or -1.
    int Run();
    // The cells of the walk that ends at `goal`, outlet first, each with its orientation.
    std::vector<std::pair<int, Orientation>> Trace(int goal) const;

private:
    void StartFromSource();
    void Reach(int state, int cost, int from, const Orientation& via);
    void Leave(int state, int cost);
    std::optional<Orientation> OutletEnd(int state) const;

    const Board& board_;
    const SearchSpace& space_;
    const std::vector<bool>& barred_;
    std::vector<int> cost_;
    std::vector<int> previous_;         // the state before, -1 for a first step
    std::vector<Orientation> via_;      // the orientation of the previous state's cell
    using Queued = std::pair<int, int>; // cost, state
    std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queue_;
};

int Walk::Run() {
    StartFromSource();
    while (!queue_.empty()) {
        const auto [cost, state] = queue_.top();
        queue_.pop();
        if (cost != cost_[static_cast<std::size_t>(state)]) continue;
        // Costs come off the queue in order, so the first outlet reached is the cheapest.
        if (OutletEnd(state)) return state;
        Leave(state, cost);
    }
    return -1;
}

void Walk::StartFromSource() {
    const int source = *space_.source;
    const Orientation& start = *space_.choices[static_cast<std::size_t>(*space_.source)].begin();
    for (Side side : kAllSides) {
        if (!start.sides.Has(side) || space_.terminal[static_cast<std::size_t>(source)].Has(side)) continue;
        const int next = board_.NeighbourIndex(source, side);
        if (next >= 0) Reach(StateOf(next, Opposite(side)), 0, -1, start);
    }
}

void Walk::Reach(int state, int cost, int from, const Orientation& via) {
    const auto i = static_cast<std::size_t>(state);
    if (cost >= cost_[i]) return;
    cost_[i] = cost;
    previous_[i] = from;
    via_[i] = via;
    queue_.push({cost, state});
}

void Walk::Leave(int state, int cost) {
    const int cell = CellOf(state);
    if (barred_[static_cast<std::size_t>(cell)] || board_[cell].role != CellRole::Regular) return;
    const Side entry = EntryOf(state);
    for (const Orientation& orientation : space_.choices[static_cast<std::size_t>(cell)]) {
        if (!PassesThrough(orientation, entry)) continue;
        const Side exit = OtherEnd(orientation.sides, entry);
        const int next = board_.NeighbourIndex(cell, exit);
        if (next >= 0) Reach(StateOf(next, Opposite(exit)), cost + orientation.turns, state, orientation);
    }
}

std::optional<Orientation> Walk::OutletEnd(int state) const {
    const auto cell = static_cast<std::size_t>(CellOf(state));
    if (!space_.outlet[cell]) return std::nullopt;
    for (const Orientation& orientation : space_.choices[cell])
        if (PassesThrough(orientation, EntryOf(state)) && orientation.sides.Meets(space_.terminal[cell]))
            return orientation;
    return std::nullopt;
}

// ---- reading the channel back ----

std::vector<std::pair<int, Orientation>> Walk::Trace(int goal) const {
    std::vector<std::pair<int, Orientation>> cells{{CellOf(goal), *OutletEnd(goal)}};
    for (int state = goal; previous_[static_cast<std::size_t>(state)] >= 0;) {
        const int before = previous_[static_cast<std::size_t>(state)];
        cells.emplace_back(CellOf(before), via_[static_cast<std::size_t>(state)]);
        state = before;
    }
    return cells;
}

// The first cell the channel needs twice, or -1.
int CellUsedTwice(const std::vector<std::pair<int, Orientation>>& cells, int cellCount) {
    std::vector<bool> used(static_cast<std::size_t>(cellCount), false);
    for (const auto& [cell, orientation] : cells) {
        if (used[static_cast<std::size_t>(cell)]) return cell;
        used[static_cast<std::size_t>(cell)] = true;
    }
    return -1;
}

ChannelAnswer AnswerOf(const Board& board, const std::vector<std::pair<int, Orientation>>& cells) {
    ChannelAnswer answer{board.Quarters(), 0};
    for (const auto& [cell, orientation] : cells) {
        answer.quarters[static_cast<std::size_t>(cell)] = orientation.quarter;
        answer.turns += orientation.turns;
    }
    return answer;
}

bool Wins(const Board& board, const std::vector<int>& quarters) {
    Board answer = board;
    answer.SetQuarters(quarters);
    return Flood(answer).Solved();
}

} // namespace

// ---- retries ----

std::optional<ChannelAnswer> CheapestChannel(const Board& board, const SearchSpace& space) {
    if (!space.source || !space.CanHoldWater(*space.source)) return std::nullopt;
    std::vector<bool> barred(static_cast<std::size_t>(board.CellCount()), false);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        Walk walk(board, space, barred);
        const int goal = walk.Run();
        if (goal < 0) return std::nullopt;
        const std::vector<std::pair<int, Orientation>> cells = walk.Trace(goal);
        const int twice = CellUsedTwice(cells, board.CellCount());
        if (twice >= 0) {
            barred[static_cast<std::size_t>(twice)] = true;
            continue;
        }
        ChannelAnswer answer = AnswerOf(board, cells);
        if (Wins(board, answer.quarters)) return answer;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace rivulet::puzzle
