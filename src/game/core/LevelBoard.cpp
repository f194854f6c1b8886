/*
 * Translates between level records and puzzle boards in both directions. ToPuzzleBoard turns a
 * checked record into a board, and MakeSolutionRecord floods a turned board and stores which
 * pieces carry water without spilling. FindSolutionMismatch and ApplySolution then use such a
 * record against its level, pairing the two grids by entry index. That pairing is why entry order
 * and count must stay the same in both.
 */
#include "game/core/LevelBoard.h"

#include "game/core/RecordFormat.h"
#include "game/puzzle/Flow.h"

#include <algorithm>

namespace rivulet::game {

namespace {

// ToBoardCell casts by number, so the values must agree on both sides. These asserts compare
// chosen values, not the whole list; a change to one enumeration has to be made in the other as
// well.
static_assert(ToInt(ShapeTypeEnum::Geyser) == static_cast<int>(puzzle::PieceType::Geyser) &&
                  ToInt(ShapeTypeEnum::TeeFixed) == static_cast<int>(puzzle::PieceType::TeeFixed) &&
                  ToInt(ShapeTypeEnum::Empty) == static_cast<int>(puzzle::PieceType::Empty),
              "the puzzle model mirrors ShapeTypeEnum's values");
static_assert(ToInt(LinkTypeEnum::Out) == static_cast<int>(puzzle::CellRole::Out),
              "the puzzle model mirrors LinkTypeEnum's values");

std::string EntryPath(std::size_t index) {
    return "LevelGrid[" + std::to_string(index) + "]";
}

puzzle::BoardCell ToBoardCell(const CellRecord& cell) {
    return {static_cast<puzzle::PieceType>(ToInt(cell.ShapeType)),
            static_cast<puzzle::CellRole>(ToInt(cell.LinkType)), cell.Quarter()};
}

bool HasInnerPiece(const LevelAsset& level, const CellRecord& cell) {
    return cell.ShapeType != ShapeTypeEnum::Empty && !level.IsBorderCell(cell);
}

// The source and outlets stay put whatever their shape, as do the fixed shapes. An Empty regular
// cell also gives true, so callers rule out missing pieces first.
bool CanTurn(const CellRecord& cell) {
    return cell.LinkType == LinkTypeEnum::Regular && cell.ShapeType != ShapeTypeEnum::StraightFixed &&
           cell.ShapeType != ShapeTypeEnum::CornerFixed && cell.ShapeType != ShapeTypeEnum::TeeFixed;
}

// The entry counts are compared here so that FindSolutionMismatch can index both grids with the
// same i.
std::optional<RecordFault> FindHeaderMismatch(const LevelAsset& level, const LevelAsset& solution) {
    if (!(solution.id == level.id))
        return RecordFault{"id", "the solution is for chapter " + std::to_string(solution.id.ChapterNum) +
                                     " level " + std::to_string(solution.id.LevelNum)};
    if (solution.Cols != level.Cols || solution.Rows != level.Rows)
        return RecordFault{"Cols", "the solution's board is " + std::to_string(solution.Cols) + " x " +
                                       std::to_string(solution.Rows) + ", the level's " +
                                       std::to_string(level.Cols) + " x " + std::to_string(level.Rows)};
    if (solution.LevelGrid.size() != level.LevelGrid.size())
        return RecordFault{"LevelGrid", std::to_string(solution.LevelGrid.size()) +
                                            " entries, the level has " +
                                            std::to_string(level.LevelGrid.size())};
    return std::nullopt;
}

std::optional<RecordFault> FindEntryMismatch(const LevelAsset& level, const CellRecord& cell,
                                             const CellRecord& wanted, std::size_t index) {
    const std::string path = EntryPath(index);
    if (wanted.Position != cell.Position)
        return RecordFault{path + ".Position",
                           FormatVector(wanted.Position) + ", the level has " + FormatVector(cell.Position)};
    if (wanted.LinkType != cell.LinkType) return RecordFault{path + ".LinkType", "differs from the level's"};
    // Empty means the piece is not part of the watered path, so its shape and rotation are free to
    // differ. This must come before the shape comparison, or each such piece would count as a
    // mismatch, and after the position and role checks, which apply to all entries.
    if (wanted.ShapeType == ShapeTypeEnum::Empty) return std::nullopt;
    if (wanted.ShapeType != cell.ShapeType)
        return RecordFault{path + ".ShapeType", std::to_string(ToInt(wanted.ShapeType)) + ", the level has " +
                                                    std::to_string(ToInt(cell.ShapeType))};
    if (!HasInnerPiece(level, cell))
        return RecordFault{path + ".ShapeType", "a border piece is never part of a solution"};
    // Compares quarters, not raw angles, so -90 and 270 count as the same orientation.
    if (!CanTurn(cell) && wanted.Quarter() != cell.Quarter())
        return RecordFault{path + ".Rotation",
                           "this piece cannot be turned to " + FormatVector(wanted.Rotation)};
    return std::nullopt;
}

} // namespace

int BoardIndexOf(const puzzle::Board& board, const CellRecord& cell) {
    return board.IndexOf({cell.Column(), cell.Row()});
}

// The fault check comes first because the loop writes straight to the computed index: it ensures
// that each cell lies on the board or its ring and that no two entries write to one place.
engine::Result<puzzle::Board> ToPuzzleBoard(const LevelAsset& level) {
    if (std::optional<RecordFault> fault = level.FindFault())
        return engine::Error{fault->field + ": " + fault->what};
    puzzle::Board board(level.Cols, level.Rows);
    for (const CellRecord& cell : level.LevelGrid)
        board[BoardIndexOf(board, cell)] = ToBoardCell(cell);
    return board;
}

std::optional<RecordFault> FindSolutionMismatch(const LevelAsset& level, const LevelAsset& solution) {
    if (std::optional<RecordFault> fault = FindHeaderMismatch(level, solution)) return fault;
    for (std::size_t i = 0; i < level.LevelGrid.size(); ++i)
        if (std::optional<RecordFault> fault =
                FindEntryMismatch(level, level.LevelGrid[i], solution.LevelGrid[i], i))
            return fault;
    return std::nullopt;
}

// Changes only the quarter; piece type and role stay as the board has them. The shorter grid sets
// the loop's length, so neither is read past its end.
void ApplySolution(puzzle::Board& board, const LevelAsset& level, const LevelAsset& solution) {
    const std::size_t count = std::min(level.LevelGrid.size(), solution.LevelGrid.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CellRecord& wanted = solution.LevelGrid[i];
        // An Empty entry asks for nothing, so that piece keeps its present orientation.
        if (wanted.ShapeType == ShapeTypeEnum::Empty) continue;
        const int index = BoardIndexOf(board, level.LevelGrid[i]);
        if (index >= 0) board[index].quarter = wanted.Quarter();
    }
}

// Floods the board once, then copies the level entry by entry. Position, role and order come from
// the level, which is what lets the result pass FindSolutionMismatch. LevelFeatures is not copied
// and keeps its defaults.
LevelAsset MakeSolutionRecord(const LevelAsset& level, const puzzle::Board& answer) {
    const puzzle::Flow flow = puzzle::Flood(answer);
    // Spills are listed per exit; one flag per cell makes the lookup below direct and lets a piece
    // with several spilling exits count once.
    std::vector<bool> spilling(static_cast<std::size_t>(answer.CellCount()), false);
    for (const puzzle::ExitRef& spill : flow.spills)
        spilling[static_cast<std::size_t>(spill.cell)] = true;

    LevelAsset solution;
    solution.id = level.id;
    solution.Cols = level.Cols;
    solution.Rows = level.Rows;
    for (const CellRecord& cell : level.LevelGrid) {
        CellRecord entry = cell;
        // Starts as Empty, so border cells and cells without a piece need no further step.
        entry.ShapeType = ShapeTypeEnum::Empty;
        const int index = BoardIndexOf(answer, cell);
        if (HasInnerPiece(level, cell) && index >= 0) {
            const auto i = static_cast<std::size_t>(index);
            // The orientation is stored for dry pieces too. It is rebuilt from the quarter, so
            // quarter 3 becomes 270 and full turns about x or z become 0.
            entry.Rotation = {0.0f, 90.0f * static_cast<float>(answer[index].quarter), 0.0f};
            // Being watered is not enough: a piece with water running out of even one exit stays
            // Empty.
            if (flow.watered[i] && !spilling[i]) entry.ShapeType = cell.ShapeType;
        }
        solution.LevelGrid.push_back(entry);
    }
    return solution;
}

} // namespace rivulet::game
