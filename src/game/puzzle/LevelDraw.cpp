/*
 * Generates boards one after another and returns the first that passes all the checks. DrawLevel
 * derives a board seed from the draw's index, builds the board and hands it to Judge, which
 * floods, solves, counts routes and rates it, stopping at the first check that fails. The Verdict
 * that comes back either ends the loop or is added to a tally. When the draws run out, that tally
 * supplies the commonest reason for the caller.
 */
#include "game/puzzle/LevelDraw.h"

#include "game/puzzle/Flow.h"
#include "game/puzzle/PuzzleRandom.h"

#include <algorithm>
#include <array>

// Sections: reasons, checks, the draw.

namespace rivulet::puzzle {

namespace {

// ---- reasons ----

enum class Verdict {
    // The values must run from 0 without gaps: DrawLevel uses them as indexes into its tally and
    // casts an index back to a Verdict.
    Taken,
    OpenAtStart,
    NotAnswered,
    TooFewTurns,
    TooManyTurns,
    MissingPieces,
    TooFewOutlets,
    TooManyRoutes,
    TooEasy,
    TooHard,
};
// Must match the number of Verdict values. It sizes the tally, so a verdict added without raising
// it would index past the end.
constexpr int kVerdicts = 10;

const char* Describe(Verdict verdict) {
    // Having no default label lets compilers warn when a new verdict has no text here.
    switch (verdict) {
    case Verdict::Taken:
        return "taken";
    case Verdict::OpenAtStart:
        return "the water reaches an outlet before the first tap";
    case Verdict::NotAnswered:
        return "the solver found no answer within its step limit";
    case Verdict::TooFewTurns:
        return "won in too few taps";
    case Verdict::TooManyTurns:
        return "needs too many taps";
    case Verdict::MissingPieces:
        return "the route lacks the pieces asked for, or holds pieces it should not";
    case Verdict::TooFewOutlets:
        return "the route reaches too few outlets";
    case Verdict::TooManyRoutes:
        return "too many other ways win";
    case Verdict::TooEasy:
        return "the difficulty is below the range";
    case Verdict::TooHard:
        return "the difficulty is above the range";
    }
    return "?";
}

// ---- checks ----

struct RoutePieces {
    int tees = 0;
    int fixed = 0;
    int specials = 0;
    int corners = 0;
    int outlets = 0;
};

// Floods a copy of the board turned to the answer and counts only watered cells with the Regular
// role, so dry pieces and the In and Out cells add nothing to the piece counts.
RoutePieces CountRoutePieces(const Board& board, const SolveResult& answer) {
    Board won = board;
    won.SetQuarters(answer.quarters);
    const Flow flow = Flood(won);
    RoutePieces pieces;
    pieces.outlets = static_cast<int>(flow.outlets.size());
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        if (!flow.watered[static_cast<std::size_t>(cell)] || board[cell].role != CellRole::Regular) continue;
        const PieceType type = board[cell].piece;
        // The counts overlap, each test adding 0 or 1: a watered TeeFixed raises both tees and
        // fixed.
        pieces.tees += type == PieceType::Tee || type == PieceType::TeeFixed;
        pieces.fixed += IsFixedType(type);
        pieces.corners += type == PieceType::Corner || type == PieceType::CornerFixed;
        pieces.specials +=
            type == PieceType::Watermill || type == PieceType::Screw || type == PieceType::Geyser;
    }
    return pieces;
}

Verdict CheckAnswer(const LevelTargets& targets, const Board& board, const SolveResult& answer) {
    // A search that gave up may still carry an answer, but not one proven cheapest, so its taps
    // cannot be held against the range.
    if (answer.status != SolveStatus::Solved) return Verdict::NotAnswered;
    if (answer.turns < targets.fewestTurns) return Verdict::TooFewTurns;
    if (answer.turns > targets.mostTurns) return Verdict::TooManyTurns;
    const RoutePieces pieces = CountRoutePieces(board, answer);
    if (pieces.tees < targets.routeTees || pieces.fixed < targets.routeFixed ||
        pieces.specials < targets.routeSpecials || pieces.corners < targets.routeCorners ||
        pieces.corners > targets.mostRouteCorners)
        return Verdict::MissingPieces;
    if (pieces.outlets < targets.outletsReached) return Verdict::TooFewOutlets;
    return Verdict::Taken;
}

bool TooManyRoutes(const LevelTargets& targets, const Board& board, const SolveResult& answer) {
    // Counting stops at maxRoutes + 1, which is enough to tell too many from allowed: with
    // maxRoutes 1 the search ends at the second layout.
    return CountRoutes(board, answer.turns + kRouteSlack, targets.maxRoutes + 1).routes > targets.maxRoutes;
}

// Both ends of the range are allowed, so a score equal to easiest or hardest passes.
Verdict CheckDifficulty(const LevelTargets& targets, const Difficulty& difficulty) {
    if (difficulty.score < targets.easiest) return Verdict::TooEasy;
    if (difficulty.score > targets.hardest) return Verdict::TooHard;
    return Verdict::Taken;
}

// ---- the draw ----

struct Judged {
    // The default is the verdict Judge returns when its first flood already reaches an outlet;
    // answer and difficulty are then still empty.
    Verdict verdict = Verdict::OpenAtStart;
    SolveResult answer;
    Difficulty difficulty;
};

// Every check, cheapest first, until one fails.
Judged Judge(const LevelTargets& targets, const Board& board, const SolverLimits& limits) {
    Judged judged;
    if (Flood(board).OutletReached()) return judged;
    judged.answer = Solve(board, limits);
    // Unsolvable means no answer within limits.maxTurns, which DrawLevel sets to mostTurns, so it
    // is reported as needing too many taps, even for a board with no answer at all.
    judged.verdict = judged.answer.status == SolveStatus::Unsolvable
                         ? Verdict::TooManyTurns
                         : CheckAnswer(targets, board, judged.answer);
    if (judged.verdict != Verdict::Taken) return judged;
    // Has to follow CheckAnswer, because the route budget is built on the answer's proven fewest
    // taps.
    if (TooManyRoutes(targets, board, judged.answer)) {
        judged.verdict = Verdict::TooManyRoutes;
        return judged;
    }
    judged.difficulty = RateDifficulty(board, judged.answer);
    judged.verdict = CheckDifficulty(targets, judged.difficulty);
    return judged;
}

} // namespace

std::optional<DrawnLevel> DrawLevel(const LevelTargets& targets, std::uint64_t seed, DrawFailure* failure) {
    // Indexed by Verdict. The slot for Taken stays 0, since a taken board returns at once.
    std::array<int, kVerdicts> turnedDown{};
    // A budget keeps the solver from chasing answers far dearer than any the targets take.
    const SolverLimits limits{.maxTurns = targets.mostTurns, .maxSteps = 2'000'000};
    for (int draw = 0; draw < targets.maxDraws; ++draw) {
        const std::uint64_t boardSeed = DrawSeed(seed, static_cast<std::uint64_t>(draw));
        const Board board = GenerateBoard(targets.board, boardSeed).board;
        Judged judged = Judge(targets, board, limits);
        if (judged.verdict == Verdict::Taken)
            return DrawnLevel{board, std::move(judged.answer), judged.difficulty, boardSeed, draw + 1};
        ++turnedDown[static_cast<std::size_t>(judged.verdict)];
    }
    // The caller may pass null, and on success the record is left untouched.
    if (failure) {
        failure->draws = targets.maxDraws;
        // The first of equal maxima wins, so a tie goes to the verdict declared earlier: 40
        // TooFewTurns against 40 TooEasy reports too few taps.
        const auto most = std::max_element(turnedDown.begin(), turnedDown.end());
        failure->commonest = Describe(static_cast<Verdict>(most - turnedDown.begin()));
    }
    return std::nullopt;
}

} // namespace rivulet::puzzle
