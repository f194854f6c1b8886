#include "game/puzzle/Generator.h"

#include "game/puzzle/PuzzleRandom.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

// Sections: ring cells, paths, the channel, branches and loops, pieces, assembly.

namespace rivulet::puzzle {

namespace {

// Draws of a place for a branch, a loop or an outlet before it is left out.
constexpr int kPlacementTries = 24;

GridPos Across(GridPos pos, Side side) {
    const GridStep step = StepAcross(side);
    return {pos.x + step.dx, pos.z + step.dz};
}

bool IsInner(const Board& board, GridPos pos) {
    return board.Contains(pos) && !board.IsBorder(pos);
}

std::size_t Slot(const Board& board, GridPos pos) {
    return static_cast<std::size_t>(board.IndexOf(pos));
}

// ---- ring cells ----

struct RingCell {
    GridPos pos;
    Side inward; // the side facing the board
    GridPos Inner() const { return Across(pos, inward); }
};

// A ring cell that is not a corner, drawn uniformly.
RingCell DrawRingCell(const Board& board, PuzzleRandom& random) {
    const int cols = board.Cols();
    const int rows = board.Rows();
    int pick = random.Below(2 * cols + 2 * rows);
    if (pick < rows) return {{-1, pick}, Side::PlusX};
    pick -= rows;
    if (pick < rows) return {{cols, pick}, Side::MinusX};
    pick -= rows;
    if (pick < cols) return {{pick, -1}, Side::PlusZ};
    pick -= cols;
    return {{pick, rows}, Side::MinusZ};
}

// A ring cell none of `taken` holds, preferring one whose inner cell `busy` does not mark;
// none when every ring cell is taken.
std::optional<RingCell> DrawFreeRingCell(const Board& board, const std::vector<RingCell>& taken,
                                         const std::vector<bool>& busy, PuzzleRandom& random) {
    std::optional<RingCell> fallback;
    for (int attempt = 0; attempt < kPlacementTries * 4; ++attempt) {
        const RingCell cell = DrawRingCell(board, random);
        const bool held =
            std::any_of(taken.begin(), taken.end(), [&](const RingCell& end) { return end.pos == cell.pos; });
        if (held) continue;
        if (!busy[Slot(board, cell.Inner())]) return cell;
        if (!fallback) fallback = cell;
    }
    return fallback;
}

// The quarter that turns a border straight's inner end (R0) to `inward`.
int QuarterFacing(Side inward) {
    return SideIndex(inward);
}

// ---- paths ----

int Distance(GridPos a, GridPos b) {
    return std::abs(a.x - b.x) + std::abs(a.z - b.z);
}

// The sides a walk standing at `at` tries, in order: at random, or with probability
// 1 - wander those that lead nearer `to` first.
std::array<Side, kSideCount> StepOrder(GridPos at, GridPos to, double wander, PuzzleRandom& random) {
    std::array<Side, kSideCount> sides = kAllSides;
    random.Shuffle(sides);
    if (!random.Chance(wander))
        std::stable_sort(sides.begin(), sides.end(), [&](Side a, Side b) {
            return Distance(Across(at, a), to) < Distance(Across(at, b), to);
        });
    return sides;
}

// A path of free inner cells from `from` to `to` (both included), found by a depth-first
// walk, which winds more than a shortest path would. Empty when there is none.
std::vector<GridPos> WindingPath(const Board& board, GridPos from, GridPos to, std::vector<bool> blocked,
                                 double wander, PuzzleRandom& random) {
    if (blocked[Slot(board, from)] || blocked[Slot(board, to)]) return {};
    struct Stop {
        GridPos at;
        std::array<Side, kSideCount> order;
        int tried = 0;
    };
    std::vector<Stop> walk{{from, StepOrder(from, to, wander, random)}};
    blocked[Slot(board, from)] = true;
    while (!walk.empty() && !(walk.back().at == to)) {
        Stop& stop = walk.back();
        if (stop.tried == kSideCount) {
            walk.pop_back();
            continue;
        }
        const GridPos next = Across(stop.at, stop.order[static_cast<std::size_t>(stop.tried++)]);
        if (!IsInner(board, next) || blocked[Slot(board, next)]) continue;
        blocked[Slot(board, next)] = true;
        walk.push_back({next, StepOrder(next, to, wander, random)});
    }
    std::vector<GridPos> path;
    for (const Stop& stop : walk)
        path.push_back(stop.at);
    return path;
}

Side SideTowards(GridPos from, GridPos to) {
    for (Side side : kAllSides)
        if (Across(from, side) == to) return side;
    return Side::PlusZ;
}

// ---- the channel ----

// The open sides every channel cell needs, gathered path by path before pieces are chosen.
class Channel {
public:
    explicit Channel(const Board& board)
        : board_(board), sides_(static_cast<std::size_t>(board.CellCount())),
          used_(static_cast<std::size_t>(board.CellCount()), false) {}

    // Lays `path` between the cells `before` and `after` (ring cells or channel cells).
    void Lay(const std::vector<GridPos>& path, GridPos before, GridPos after) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const GridPos prior = i == 0 ? before : path[i - 1];
            const GridPos next = i + 1 == path.size() ? after : path[i + 1];
            Open(path[i], SideTowards(path[i], prior));
            Open(path[i], SideTowards(path[i], next));
            cells_.push_back(board_.IndexOf(path[i]));
        }
    }
    void Open(GridPos pos, Side side) {
        sides_[Slot(board_, pos)].Add(side);
        used_[Slot(board_, pos)] = true;
    }

    SideSet SidesAt(GridPos pos) const { return sides_[Slot(board_, pos)]; }
    bool Used(GridPos pos) const { return used_[Slot(board_, pos)]; }
    const std::vector<bool>& UsedCells() const { return used_; }
    const std::vector<int>& Cells() const { return cells_; }

private:
    const Board& board_;
    std::vector<SideSet> sides_;
    std::vector<bool> used_;
    std::vector<int> cells_;
};

// ---- branches and loops ----

// A channel cell with two open sides and a free inner neighbour across a third: where a
// branch can leave through a tee. None after a few draws.
struct Junction {
    GridPos cell;
    Side side;
};

std::optional<Junction> DrawJunction(const Board& board, const Channel& channel, PuzzleRandom& random) {
    const std::vector<int>& cells = channel.Cells();
    if (cells.empty()) return std::nullopt;
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const GridPos cell =
            board.PositionOf(cells[static_cast<std::size_t>(random.Below(static_cast<int>(cells.size())))]);
        if (channel.SidesAt(cell).Count() != 2) continue;
        std::array<Side, kSideCount> sides = kAllSides;
        random.Shuffle(sides);
        for (Side side : sides) {
            const GridPos next = Across(cell, side);
            if (!channel.SidesAt(cell).Has(side) && IsInner(board, next) && !channel.Used(next))
                return Junction{cell, side};
        }
    }
    return std::nullopt;
}

// A branch from the channel to `outlet`. False, laying nothing, when it finds no room.
bool PlantBranch(const Board& board, Channel& channel, const RingCell& outlet, double wander,
                 PuzzleRandom& random) {
    const GridPos inner = outlet.Inner();
    if (channel.Used(inner)) {
        if (channel.SidesAt(inner).Count() != 2) return false;
        channel.Open(inner, SideTowards(inner, outlet.pos)); // the channel's cell becomes the tee
        return true;
    }
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const std::optional<Junction> junction = DrawJunction(board, channel, random);
        if (!junction) return false;
        const std::vector<GridPos> path = WindingPath(board, Across(junction->cell, junction->side), inner,
                                                      channel.UsedCells(), wander, random);
        if (path.empty()) continue;
        channel.Open(junction->cell, junction->side);
        channel.Lay(path, junction->cell, outlet.pos);
        return true;
    }
    return false;
}

// A side channel that leaves the channel at one tee and rejoins it at another.
bool PlantLoop(const Board& board, Channel& channel, double wander, PuzzleRandom& random) {
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        const std::optional<Junction> leave = DrawJunction(board, channel, random);
        const std::optional<Junction> rejoin = DrawJunction(board, channel, random);
        if (!leave || !rejoin || leave->cell == rejoin->cell) continue;
        const GridPos from = Across(leave->cell, leave->side);
        const GridPos to = Across(rejoin->cell, rejoin->side);
        const std::vector<GridPos> path = WindingPath(board, from, to, channel.UsedCells(), wander, random);
        if (path.empty()) continue;
        channel.Open(leave->cell, leave->side);
        channel.Open(rejoin->cell, rejoin->side);
        channel.Lay(path, leave->cell, rejoin->cell);
        return true;
    }
    return false;
}

// ---- pieces ----

// The quarter that gives `type` exactly the open sides `sides`, if one does.
std::optional<int> QuarterFor(PieceType type, SideSet sides) {
    for (int quarter = 0; quarter < kSideCount; ++quarter)
        if (OpenSides(type, quarter) == sides) return quarter;
    return std::nullopt;
}

PieceType FixedVariant(PieceType type) {
    switch (type) {
    case PieceType::Straight:
        return PieceType::StraightFixed;
    case PieceType::Corner:
        return PieceType::CornerFixed;
    case PieceType::Tee:
        return PieceType::TeeFixed;
    default:
        return type;
    }
}

std::vector<PieceType> AllowedSpecials(const PieceMix& mix) {
    std::vector<PieceType> specials;
    if (mix.watermill) specials.push_back(PieceType::Watermill);
    if (mix.screw) specials.push_back(PieceType::Screw);
    if (mix.geyser) specials.push_back(PieceType::Geyser);
    return specials;
}

// The channel piece with open sides `sides`: a straight, corner or tee, and now and then a
// special piece for a straight or a fixed piece.
BoardCell ChannelPiece(SideSet sides, const GeneratorOptions& options, PuzzleRandom& random) {
    for (PieceType type : {PieceType::Straight, PieceType::Corner, PieceType::Tee}) {
        const std::optional<int> quarter = QuarterFor(type, sides);
        if (!quarter) continue;
        BoardCell piece{type, CellRole::Regular, *quarter};
        const std::vector<PieceType> specials = AllowedSpecials(options.mix);
        if (type == PieceType::Straight && !specials.empty() && random.Chance(options.specialRatio))
            piece.piece = specials[static_cast<std::size_t>(random.Below(static_cast<int>(specials.size())))];
        else if (random.Chance(options.fixedRatio))
            piece.piece = FixedVariant(type);
        return piece;
    }
    return {};
}

PieceType DrawFillerType(const PieceMix& mix, PuzzleRandom& random) {
    const double total = mix.straights + mix.corners + mix.tees;
    if (total <= 0.0) return PieceType::Straight;
    const double pick = random.Unit() * total;
    if (pick < mix.straights) return PieceType::Straight;
    if (pick < mix.straights + mix.corners) return PieceType::Corner;
    return PieceType::Tee;
}

BoardCell DrawFiller(const GeneratorOptions& options, PuzzleRandom& random) {
    PieceType type = DrawFillerType(options.mix, random);
    if (random.Chance(options.fixedRatio)) type = FixedVariant(type);
    return {type, CellRole::Regular, random.Below(kSideCount)};
}

// ---- assembly ----

void PlaceEnd(Board& board, const RingCell& end, CellRole role) {
    board.At(end.pos) = {PieceType::Straight, role, QuarterFacing(end.inward)};
}

// Outlets on ring cells of their own, each feeding an inner cell no other end feeds where
// the board has room for that.
std::vector<RingCell> PlaceOutlets(Board& board, const GeneratorOptions& options, const RingCell& source,
                                   PuzzleRandom& random) {
    std::vector<bool> busy(static_cast<std::size_t>(board.CellCount()), false);
    busy[Slot(board, source.Inner())] = true;
    std::vector<RingCell> ends{source};
    std::vector<RingCell> outlets;
    for (int i = 0; i < std::max(options.outlets, 1); ++i) {
        const std::optional<RingCell> outlet = DrawFreeRingCell(board, ends, busy, random);
        if (!outlet) break;
        PlaceEnd(board, *outlet, CellRole::Out);
        busy[Slot(board, outlet->Inner())] = true;
        ends.push_back(*outlet);
        outlets.push_back(*outlet);
    }
    return outlets;
}

Channel PlantChannel(const Board& board, const GeneratorOptions& options, const RingCell& source,
                     const std::vector<RingCell>& outlets, PuzzleRandom& random) {
    Channel channel(board);
    const RingCell& first = outlets.front();
    channel.Lay(
        WindingPath(board, source.Inner(), first.Inner(), channel.UsedCells(), options.wander, random),
        source.pos, first.pos);
    for (std::size_t i = 1; i < outlets.size(); ++i)
        PlantBranch(board, channel, outlets[i], options.wander, random);
    for (int loop = 0; loop < options.loops; ++loop)
        PlantLoop(board, channel, options.wander, random);
    return channel;
}

void SetChannelPieces(Board& board, const Channel& channel, const GeneratorOptions& options,
                      PuzzleRandom& random) {
    for (int index : channel.Cells()) {
        const GridPos pos = board.PositionOf(index);
        if (board[index].piece == PieceType::Empty)
            board[index] = ChannelPiece(channel.SidesAt(pos), options, random);
    }
}

void FillRest(Board& board, const GeneratorOptions& options, PuzzleRandom& random) {
    for (int index = 0; index < board.CellCount(); ++index) {
        if (board.IsBorder(board.PositionOf(index)) || board[index].piece != PieceType::Empty) continue;
        if (random.Chance(options.fillRatio)) board[index] = DrawFiller(options, random);
    }
}

void Scramble(Board& board, PuzzleRandom& random) {
    for (int index = 0; index < board.CellCount(); ++index)
        if (board.CanTurn(index)) board[index].quarter = random.Below(kSideCount);
}

} // namespace

GeneratedBoard GenerateBoard(const GeneratorOptions& options, std::uint64_t seed) {
    PuzzleRandom random(seed);
    GeneratedBoard result;
    result.board = Board(std::max(options.cols, 1), std::max(options.rows, 1));
    Board& board = result.board;

    const RingCell source = DrawRingCell(board, random);
    PlaceEnd(board, source, CellRole::In);
    const std::vector<RingCell> outlets = PlaceOutlets(board, options, source, random);

    if (options.plantPath && !outlets.empty()) {
        const Channel channel = PlantChannel(board, options, source, outlets, random);
        SetChannelPieces(board, channel, options, random);
        result.channel = channel.Cells();
    }
    FillRest(board, options, random);
    if (options.plantPath) result.plantedQuarters = board.Quarters();
    if (options.scramble) Scramble(board, random);
    return result;
}

} // namespace rivulet::puzzle
