#include "game/puzzle/Solver.h"

#include "game/puzzle/Channel.h"
#include "game/puzzle/Flow.h"
#include "game/puzzle/SearchSpace.h"

#include <algorithm>
#include <limits>
#include <optional>

// Sections: search state, setup, search, pruning, leaves, the public calls.

namespace rivulet::puzzle {

namespace {

constexpr int kNoChoice = -1;
constexpr int kUnlimited = std::numeric_limits<int>::max();

// What the search does with a winning layout it reaches.
enum class LeafPolicy {
    KeepCheapest, // keep it when it beats the best so far, and cut against it from now on
    CountAll,     // count it and go on, within a fixed budget
};

// ---- search state ----

class Search {
public:
    Search(const Board& board, std::int64_t maxSteps, LeafPolicy policy);

    // Fewest taps, taking none above `maxTurns` (negative: no budget).
    SolveResult Cheapest(int maxTurns);
    // Winning layouts within `maxTurns` taps, up to `limit`.
    RouteCount Count(int maxTurns, int limit);

private:
    // What a dry neighbour of the watered region must satisfy once water reaches it.
    struct Needs {
        SideSet open;   // sides facing an open exit of a watered piece
        SideSet closed; // sides facing a closed side of a watered piece
    };
    struct TrailEntry {
        int cell;
        Needs needs;
    };
    struct Mark {
        std::size_t trail;
        std::size_t frontier;
    };

    void SeedWithChannel();
    void Deepen(int ceiling);
    void Grow();

    void Explore(int cost);
    bool Water(int cell, const Orientation& orientation);
    bool MeetNeighbour(int cell, Side side, SideSet sides);
    void Require(int cell, Side side, bool open);
    Mark Save() const { return {trail_.size(), frontier_.size()}; }
    void Restore(int cell, Mark mark);
    int MostConstrainedCell() const;

    bool Fits(int cell, SideSet sides) const;
    int FittingChoices(int cell) const;
    std::optional<int> CheapestCompletion() const;
    std::optional<int> TapsToReachAnOutlet() const;
    bool OutOfBudget(int bound);

    void ReachLeaf(int cost);
    bool Confirmed(const std::vector<int>& quarters) const;
    std::vector<int> AnswerQuarters() const;

    const Board& board_;
    const std::int64_t maxSteps_;
    const LeafPolicy policy_;
    SearchSpace space_;
    std::vector<int> chosen_; // quarter of each watered cell, kNoChoice when dry
    std::vector<SideSet> chosenSides_;
    std::vector<Needs> needs_;
    std::vector<int> frontier_; // dry cells that some watered exit faces
    std::vector<TrailEntry> trail_;
    int wateredOutlets_ = 0;

    // KeepCheapest: answers must cost less than this. CountAll: no more than this.
    int budget_ = kUnlimited;
    // The least bound that the budget cut this round: where the next round's budget goes.
    int leastCut_ = kUnlimited;
    int bestCost_ = kUnlimited;
    std::vector<int> bestQuarters_;
    int leaves_ = 0;
    int leafLimit_ = kUnlimited;
    std::int64_t steps_ = 0;
    bool gaveUp_ = false;
    bool stopped_ = false; // CountAll reached its limit
};

// ---- setup ----

Search::Search(const Board& board, std::int64_t maxSteps, LeafPolicy policy)
    : board_(board), maxSteps_(maxSteps), policy_(policy), space_(MakeSearchSpace(board)) {
    const auto count = static_cast<std::size_t>(board_.CellCount());
    chosen_.assign(count, kNoChoice);
    chosenSides_.resize(count);
    needs_.assign(count, {});
}

void Search::SeedWithChannel() {
    const std::optional<ChannelAnswer> channel = CheapestChannel(board_, space_);
    if (!channel || channel->turns >= budget_) return;
    budget_ = bestCost_ = channel->turns;
    bestQuarters_ = channel->quarters;
}

// Looks for answers below `ceiling` in rounds: each round allows only answers below its
// budget, starting from answers of no taps, and the next round's budget lies just above
// the least bound the last one cut. The first round that finds an answer has found the
// cheapest, and no round wanders through regions far dearer than it: a plain depth-first
// search would first have to stumble on some answer to have a budget at all.
void Search::Deepen(int ceiling) {
    for (int limit = 1; !gaveUp_; limit = leastCut_ + 1) {
        budget_ = std::min(limit, ceiling);
        leastCut_ = kUnlimited;
        const int before = bestCost_;
        Grow();
        const bool found = bestCost_ < before;
        if (found || budget_ == ceiling || leastCut_ == kUnlimited || leastCut_ >= ceiling) return;
    }
}

// Waters the source and searches outwards from it.
void Search::Grow() {
    if (!space_.source || !space_.CanHoldWater(*space_.source)) return;
    const int source = *space_.source;
    if (Water(source, *space_.choices[static_cast<std::size_t>(source)].begin())) Explore(0);
}

SolveResult Search::Cheapest(int maxTurns) {
    budget_ = maxTurns >= 0 ? maxTurns + 1 : kUnlimited;
    SeedWithChannel();
    Deepen(budget_);

    SolveResult result;
    result.steps = steps_;
    if (!bestQuarters_.empty()) {
        result.quarters = bestQuarters_;
        result.turns = bestCost_;
    }
    if (gaveUp_)
        result.status = SolveStatus::GaveUp;
    else
        result.status = bestQuarters_.empty() ? SolveStatus::Unsolvable : SolveStatus::Solved;
    return result;
}

RouteCount Search::Count(int maxTurns, int limit) {
    budget_ = maxTurns;
    leafLimit_ = limit;
    if (limit > 0 && maxTurns >= 0) Grow();
    return {leaves_, !gaveUp_ && !stopped_, steps_};
}

// ---- search ----

void Search::Explore(int cost) {
    if (++steps_ > maxSteps_) {
        gaveUp_ = true;
        return;
    }
    const std::optional<int> rest = CheapestCompletion();
    const std::optional<int> toOutlet = TapsToReachAnOutlet();
    if (!rest || !toOutlet || OutOfBudget(cost + std::max(*rest, *toOutlet))) return;

    const int cell = MostConstrainedCell();
    if (cell < 0) {
        ReachLeaf(cost);
        return;
    }
    for (const Orientation& orientation : space_.choices[static_cast<std::size_t>(cell)]) {
        if (!Fits(cell, orientation.sides)) continue;
        const Mark mark = Save();
        if (Water(cell, orientation)) Explore(cost + orientation.turns);
        Restore(cell, mark);
        if (gaveUp_ || stopped_) return;
    }
}

// Adds `cell`, turned to `orientation`, to the watered region. False when one of its sides
// would leave water spilling; the caller restores the state either way.
bool Search::Water(int cell, const Orientation& orientation) {
    const auto i = static_cast<std::size_t>(cell);
    chosen_[i] = orientation.quarter;
    chosenSides_[i] = orientation.sides;
    if (space_.outlet[i]) ++wateredOutlets_;
    for (Side side : kAllSides)
        if (!MeetNeighbour(cell, side, orientation.sides)) return false;
    return true;
}

bool Search::MeetNeighbour(int cell, Side side, SideSet sides) {
    const bool open = sides.Has(side);
    const bool terminal = space_.terminal[static_cast<std::size_t>(cell)].Has(side);
    const int neighbour = board_.NeighbourIndex(cell, side);
    if (neighbour < 0 || !space_.CanHoldWater(neighbour)) return !open || terminal;

    const auto n = static_cast<std::size_t>(neighbour);
    const Side facing = Opposite(side);
    if (chosen_[n] != kNoChoice) {
        const bool neighbourOpen = chosenSides_[n].Has(facing);
        if (open && !neighbourOpen) return terminal;
        if (!open && neighbourOpen) return space_.terminal[n].Has(facing);
        return true;
    }
    // An outlet's end meeting a dry piece is left to the final flood check.
    if (open && terminal) return true;
    Require(neighbour, facing, open);
    // A closed need only matters if water ever reaches that cell, which an open need checks.
    return !open || FittingChoices(neighbour) > 0;
}

void Search::Require(int cell, Side side, bool open) {
    Needs& needs = needs_[static_cast<std::size_t>(cell)];
    trail_.push_back({cell, needs});
    const bool wasFree = needs.open.Empty();
    (open ? needs.open : needs.closed).Add(side);
    if (open && wasFree) frontier_.push_back(cell);
}

void Search::Restore(int cell, Mark mark) {
    while (trail_.size() > mark.trail) {
        needs_[static_cast<std::size_t>(trail_.back().cell)] = trail_.back().needs;
        trail_.pop_back();
    }
    frontier_.resize(mark.frontier);
    const auto i = static_cast<std::size_t>(cell);
    if (space_.outlet[i] && chosen_[i] != kNoChoice) --wateredOutlets_;
    chosen_[i] = kNoChoice;
    chosenSides_[i] = {};
}

// The dry cell that watered exits face with the fewest orientations left; -1 when none.
int Search::MostConstrainedCell() const {
    int best = -1;
    int bestCount = kSideCount + 1;
    for (int cell : frontier_) {
        if (chosen_[static_cast<std::size_t>(cell)] != kNoChoice) continue;
        const int count = FittingChoices(cell);
        if (count < bestCount) {
            best = cell;
            bestCount = count;
        }
    }
    return best;
}

// ---- pruning ----

bool Search::Fits(int cell, SideSet sides) const {
    const auto i = static_cast<std::size_t>(cell);
    const Needs& needs = needs_[i];
    // A closed need is waived for the cell's own terminal end, which spills nothing.
    return sides.Contains(needs.open) && (sides & needs.closed & ~space_.terminal[i]).Empty();
}

int Search::FittingChoices(int cell) const {
    int count = 0;
    for (const Orientation& orientation : space_.choices[static_cast<std::size_t>(cell)])
        if (Fits(cell, orientation.sides)) ++count;
    return count;
}

// Taps still needed at least: each dry cell that water must enter costs its cheapest
// fitting orientation. None when one of them has no fitting orientation.
std::optional<int> Search::CheapestCompletion() const {
    int total = 0;
    for (int cell : frontier_) {
        if (chosen_[static_cast<std::size_t>(cell)] != kNoChoice) continue;
        std::optional<int> cheapest;
        for (const Orientation& orientation : space_.choices[static_cast<std::size_t>(cell)]) {
            if (!Fits(cell, orientation.sides)) continue;
            cheapest = orientation.turns; // choices are sorted cheapest first
            break;
        }
        if (!cheapest) return std::nullopt;
        total += *cheapest;
    }
    return total;
}

// Taps still needed at least to bring the water to an outlet from one of the region's open
// ends; none when no end can reach one. Not added to CheapestCompletion: the way to the
// outlet may pass the very cells that sum counts.
std::optional<int> Search::TapsToReachAnOutlet() const {
    if (wateredOutlets_ > 0) return 0;
    int fewest = SearchSpace::kNoWay;
    for (int cell : frontier_) {
        if (chosen_[static_cast<std::size_t>(cell)] != kNoChoice) continue;
        for (Side side : kAllSides)
            if (needs_[static_cast<std::size_t>(cell)].open.Has(side))
                fewest = std::min(fewest, space_.TapsToOutlet(cell, side));
    }
    if (fewest == SearchSpace::kNoWay) return std::nullopt;
    return fewest;
}

// Whether a branch that needs `bound` taps at least is cut; a cut remembers its bound for
// the next round.
bool Search::OutOfBudget(int bound) {
    const bool cut = policy_ == LeafPolicy::KeepCheapest ? bound >= budget_ : bound > budget_;
    if (cut) leastCut_ = std::min(leastCut_, bound);
    return cut;
}

// ---- leaves ----

void Search::ReachLeaf(int cost) {
    if (wateredOutlets_ == 0 || OutOfBudget(cost)) return;
    std::vector<int> quarters = AnswerQuarters();
    if (!Confirmed(quarters)) return;
    if (policy_ == LeafPolicy::CountAll) {
        stopped_ = ++leaves_ >= leafLimit_;
        return;
    }
    budget_ = bestCost_ = cost;
    bestQuarters_ = std::move(quarters);
}

// The region the search grew is exactly what the water floods, and it wins.
bool Search::Confirmed(const std::vector<int>& quarters) const {
    Board answer = board_;
    answer.SetQuarters(quarters);
    const Flow flow = Flood(answer);
    if (!flow.Solved()) return false;
    for (int cell = 0; cell < board_.CellCount(); ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        if (flow.watered[i] != (chosen_[i] != kNoChoice)) return false;
    }
    return true;
}

std::vector<int> Search::AnswerQuarters() const {
    std::vector<int> quarters = board_.Quarters();
    for (std::size_t i = 0; i < quarters.size(); ++i)
        if (chosen_[i] != kNoChoice) quarters[i] = chosen_[i];
    return quarters;
}

} // namespace

// ---- the public calls ----

SolveResult Solve(const Board& board, const SolverLimits& limits) {
    return Search(board, limits.maxSteps, LeafPolicy::KeepCheapest).Cheapest(limits.maxTurns);
}

RouteCount CountRoutes(const Board& board, int maxTurns, int limit, std::int64_t maxSteps) {
    return Search(board, maxSteps, LeafPolicy::CountAll).Count(maxTurns, limit);
}

} // namespace rivulet::puzzle
