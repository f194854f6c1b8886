#include "game/puzzle/Solver.h"

#include "game/puzzle/Flow.h"
#include "game/puzzle/Orientations.h"

#include <limits>
#include <optional>

// Sections: search state, setup, search, pruning, scoring.

namespace rivulet::puzzle {

namespace {

constexpr int kNoChoice = -1;

class Search {
public:
    Search(const Board& board, const SolverLimits& limits);
    SolveResult Run();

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

    void Prepare();
    SideSet TerminalSides(int cell, std::optional<int> source) const;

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

    void ScoreLeaf(int cost);
    std::vector<int> AnswerQuarters() const;

    const Board& board_;
    SolverLimits limits_;
    std::vector<OrientationChoices> choices_;
    std::vector<SideSet> terminal_;
    std::vector<bool> outletCell_;
    std::vector<int> chosen_; // quarter of each watered cell, kNoChoice when dry
    std::vector<SideSet> chosenSides_;
    std::vector<Needs> needs_;
    std::vector<int> frontier_; // dry cells that some watered exit faces
    std::vector<TrailEntry> trail_;
    int wateredOutlets_ = 0;

    int bestCost_ = std::numeric_limits<int>::max();
    std::vector<int> bestQuarters_;
    std::int64_t steps_ = 0;
    bool gaveUp_ = false;
};

// ---- setup ----

Search::Search(const Board& board, const SolverLimits& limits) : board_(board), limits_(limits) {}

SideSet Search::TerminalSides(int cell, std::optional<int> source) const {
    // Ends that need no partner: the source's outer end and every outlet's outer end.
    const std::optional<Side> outer = board_.OuterEnd(cell);
    if (!outer) return {};
    const bool isSource = source == cell;
    const bool isOutlet = board_[cell].role == CellRole::Out;
    return (isSource || isOutlet) ? SideSet{*outer} : SideSet{};
}

void Search::Prepare() {
    const auto count = static_cast<std::size_t>(board_.CellCount());
    choices_.resize(count);
    terminal_.resize(count);
    outletCell_.assign(count, false);
    chosen_.assign(count, kNoChoice);
    chosenSides_.resize(count);
    needs_.assign(count, {});
    const std::optional<int> source = board_.SourceIndex();
    for (int cell = 0; cell < board_.CellCount(); ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        choices_[i] = OrientationsOf(board_, cell);
        terminal_[i] = TerminalSides(cell, source);
        outletCell_[i] = board_[cell].role == CellRole::Out && board_.OuterEnd(cell).has_value();
    }
    if (limits_.maxTurns >= 0) bestCost_ = limits_.maxTurns + 1;
}

SolveResult Search::Run() {
    Prepare();
    SolveResult result;
    const std::optional<int> source = board_.SourceIndex();
    if (source && Water(*source, *choices_[static_cast<std::size_t>(*source)].begin())) Explore(0);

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

// ---- search ----

void Search::Explore(int cost) {
    if (++steps_ > limits_.maxSteps) {
        gaveUp_ = true;
        return;
    }
    const std::optional<int> rest = CheapestCompletion();
    if (!rest || cost + *rest >= bestCost_) return;

    const int cell = MostConstrainedCell();
    if (cell < 0) {
        ScoreLeaf(cost);
        return;
    }
    for (const Orientation& orientation : choices_[static_cast<std::size_t>(cell)]) {
        if (!Fits(cell, orientation.sides)) continue;
        const Mark mark = Save();
        if (Water(cell, orientation)) Explore(cost + orientation.turns);
        Restore(cell, mark);
        if (gaveUp_) return;
    }
}

// Adds `cell`, turned to `orientation`, to the watered region. False when one of its sides
// would leave water spilling; the caller restores the state either way.
bool Search::Water(int cell, const Orientation& orientation) {
    const auto i = static_cast<std::size_t>(cell);
    chosen_[i] = orientation.quarter;
    chosenSides_[i] = orientation.sides;
    if (outletCell_[i]) ++wateredOutlets_;
    for (Side side : kAllSides)
        if (!MeetNeighbour(cell, side, orientation.sides)) return false;
    return true;
}

bool Search::MeetNeighbour(int cell, Side side, SideSet sides) {
    const bool open = sides.Has(side);
    const bool terminal = terminal_[static_cast<std::size_t>(cell)].Has(side);
    const int neighbour = board_.NeighbourIndex(cell, side);
    if (neighbour < 0 || choices_[static_cast<std::size_t>(neighbour)].count == 0) return !open || terminal;

    const auto n = static_cast<std::size_t>(neighbour);
    const Side facing = Opposite(side);
    if (chosen_[n] != kNoChoice) {
        const bool neighbourOpen = chosenSides_[n].Has(facing);
        if (open && !neighbourOpen) return terminal;
        if (!open && neighbourOpen) return terminal_[n].Has(facing);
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
    if (outletCell_[i] && chosen_[i] != kNoChoice) --wateredOutlets_;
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
    return sides.Contains(needs.open) && (sides & needs.closed & ~terminal_[i]).Empty();
}

int Search::FittingChoices(int cell) const {
    int count = 0;
    for (const Orientation& orientation : choices_[static_cast<std::size_t>(cell)])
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
        for (const Orientation& orientation : choices_[static_cast<std::size_t>(cell)]) {
            if (!Fits(cell, orientation.sides)) continue;
            cheapest = orientation.turns; // choices are sorted cheapest first
            break;
        }
        if (!cheapest) return std::nullopt;
        total += *cheapest;
    }
    return total;
}

// ---- scoring ----

void Search::ScoreLeaf(int cost) {
    if (wateredOutlets_ == 0 || cost >= bestCost_) return;
    std::vector<int> quarters = AnswerQuarters();
    Board answer = board_;
    answer.SetQuarters(quarters);
    const Flow flow = Flood(answer);
    if (!flow.Solved()) return;
    for (int cell = 0; cell < board_.CellCount(); ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        if (flow.watered[i] != (chosen_[i] != kNoChoice)) return;
    }
    bestCost_ = cost;
    bestQuarters_ = std::move(quarters);
}

std::vector<int> Search::AnswerQuarters() const {
    std::vector<int> quarters = board_.Quarters();
    for (std::size_t i = 0; i < quarters.size(); ++i)
        if (chosen_[i] != kNoChoice) quarters[i] = chosen_[i];
    return quarters;
}

} // namespace

SolveResult Solve(const Board& board, const SolverLimits& limits) {
    return Search(board, limits).Run();
}

} // namespace rivulet::puzzle
