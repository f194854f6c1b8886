#include "game/puzzle/Generator.h"

#include <algorithm>
#include <array>
#include <utility>

// Sections: random source, ring cells, channel, pieces, assembly.

namespace rivulet::puzzle {

namespace {

// ---- random source ----

// SplitMix64: tiny, fast and fully specified, which keeps seeds portable.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0 .. bound - 1 (bound >= 1). The modulo bias is far below what a board shows.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    // True with probability `chance`.
    bool Chance(double chance) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < chance; }

    template <class T, std::size_t N> void Shuffle(std::array<T, N>& items) {
        for (std::size_t i = N - 1; i > 0; --i)
            std::swap(items[i], items[static_cast<std::size_t>(Below(static_cast<int>(i) + 1))]);
    }

private:
    std::uint64_t state_;
};

// ---- ring cells ----

struct RingCell {
    GridPos pos;
    Side inward; // the side facing the board
};

// A ring cell that is not a corner, drawn uniformly.
RingCell DrawRingCell(const Board& board, Random& random) {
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

GridPos Across(GridPos pos, Side side) {
    const GridStep step = StepAcross(side);
    return {pos.x + step.dx, pos.z + step.dz};
}

// The quarter that turns a border straight's inner end (R0) to `inward`.
int QuarterFacing(Side inward) {
    return SideIndex(inward);
}

// ---- channel ----

// A path of inner cells from `from` to `to`, found by a depth-first walk in random order,
// which winds more than a shortest path would.
std::vector<GridPos> WindingPath(const Board& board, GridPos from, GridPos to, Random& random) {
    std::vector<bool> visited(static_cast<std::size_t>(board.CellCount()), false);
    std::vector<GridPos> path{from};
    visited[static_cast<std::size_t>(board.IndexOf(from))] = true;
    while (!path.empty() && !(path.back() == to)) {
        std::array<Side, kSideCount> sides = kAllSides;
        random.Shuffle(sides);
        bool advanced = false;
        for (Side side : sides) {
            const GridPos next = Across(path.back(), side);
            if (!board.Contains(next) || board.IsBorder(next)) continue;
            const auto index = static_cast<std::size_t>(board.IndexOf(next));
            if (visited[index]) continue;
            visited[index] = true;
            path.push_back(next);
            advanced = true;
            break;
        }
        if (!advanced) path.pop_back();
    }
    return path;
}

Side SideTowards(GridPos from, GridPos to) {
    for (Side side : kAllSides)
        if (Across(from, side) == to) return side;
    return Side::PlusZ;
}

// ---- pieces ----

// The turnable piece and quarter whose open sides are exactly {a, b}.
BoardCell ChannelPiece(Side a, Side b) {
    const SideSet wanted{a, b};
    for (PieceType type : {PieceType::Straight, PieceType::Corner})
        for (int quarter = 0; quarter < kSideCount; ++quarter)
            if (OpenSides(type, quarter) == wanted) return {type, CellRole::Regular, quarter};
    return {};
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

PieceType DrawSpecial(Random& random) {
    constexpr std::array<PieceType, 3> specials = {PieceType::Watermill, PieceType::Screw, PieceType::Geyser};
    return specials[static_cast<std::size_t>(random.Below(3))];
}

BoardCell DrawFiller(const GeneratorOptions& options, Random& random) {
    constexpr std::array<PieceType, 3> kinds = {PieceType::Straight, PieceType::Corner, PieceType::Tee};
    PieceType type = kinds[static_cast<std::size_t>(random.Below(3))];
    if (random.Chance(options.fixedRatio)) type = FixedVariant(type);
    return {type, CellRole::Regular, random.Below(kSideCount)};
}

// ---- assembly ----

void PlaceEnds(Board& board, const RingCell& source, const RingCell& outlet) {
    board.At(source.pos) = {PieceType::Straight, CellRole::In, QuarterFacing(source.inward)};
    board.At(outlet.pos) = {PieceType::Straight, CellRole::Out, QuarterFacing(outlet.inward)};
}

std::vector<int> PlantChannel(Board& board, const GeneratorOptions& options, const RingCell& source,
                              const RingCell& outlet, Random& random) {
    const std::vector<GridPos> path =
        WindingPath(board, Across(source.pos, source.inward), Across(outlet.pos, outlet.inward), random);
    std::vector<int> channel;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const GridPos before = i == 0 ? source.pos : path[i - 1];
        const GridPos after = i + 1 == path.size() ? outlet.pos : path[i + 1];
        BoardCell piece = ChannelPiece(SideTowards(path[i], before), SideTowards(path[i], after));
        if (piece.piece == PieceType::Straight && random.Chance(options.specialRatio))
            piece.piece = DrawSpecial(random);
        else if (random.Chance(options.fixedRatio))
            piece.piece = FixedVariant(piece.piece);
        board.At(path[i]) = piece;
        channel.push_back(board.IndexOf(path[i]));
    }
    return channel;
}

void FillRest(Board& board, const GeneratorOptions& options, Random& random) {
    for (int index = 0; index < board.CellCount(); ++index) {
        if (board.IsBorder(board.PositionOf(index)) || board[index].piece != PieceType::Empty) continue;
        if (random.Chance(options.fillRatio)) board[index] = DrawFiller(options, random);
    }
}

void Scramble(Board& board, Random& random) {
    for (int index = 0; index < board.CellCount(); ++index)
        if (board.CanTurn(index)) board[index].quarter = random.Below(kSideCount);
}

} // namespace

GeneratedBoard GenerateBoard(const GeneratorOptions& options, std::uint64_t seed) {
    Random random(seed);
    GeneratedBoard result;
    result.board = Board(std::max(options.cols, 1), std::max(options.rows, 1));
    Board& board = result.board;

    const RingCell source = DrawRingCell(board, random);
    RingCell outlet = DrawRingCell(board, random);
    while (outlet.pos == source.pos)
        outlet = DrawRingCell(board, random);
    PlaceEnds(board, source, outlet);

    if (options.plantPath) result.channel = PlantChannel(board, options, source, outlet, random);
    FillRest(board, options, random);
    if (options.plantPath) result.plantedQuarters = board.Quarters();
    if (options.scramble) Scramble(board, random);
    return result;
}

} // namespace rivulet::puzzle
