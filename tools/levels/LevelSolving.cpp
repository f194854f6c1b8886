/*
 * Converts between level records and boards, and solves a record. SolveLevel builds the board,
 * runs the solver and, on success, makes the solution record from a turned copy.
 */
#include "LevelSolving.h"

#include "game/core/LevelBoard.h"

namespace rivulet::tools {

engine::Result<SolvedLevel> SolveLevel(const game::LevelAsset& level) {
    engine::Result<puzzle::Board> board = game::ToPuzzleBoard(level);
    if (!board) return board.error();
    SolvedLevel solved;
    solved.board = board.value();
    solved.result = puzzle::Solve(solved.board);
    // An unsolvable level or a solver that gave up is not an error result: callers must look at
    // the status before using the solution, which otherwise stays default.
    if (solved.result.status == puzzle::SolveStatus::Solved) {
        puzzle::Board answer = solved.board;
        answer.SetQuarters(solved.result.quarters);
        solved.solution = game::MakeSolutionRecord(level, answer);
    }
    return solved;
}

game::LevelAsset LevelRecordOf(const puzzle::Board& board, int chapter, int level) {
    game::LevelAsset record;
    record.id = {chapter, level};
    record.Cols = board.Cols();
    record.Rows = board.Rows();
    for (int index = 0; index < board.CellCount(); ++index) {
        const puzzle::GridPos pos = board.PositionOf(index);
        const puzzle::BoardCell& cell = board[index];
        game::CellRecord entry;
        entry.Position = {static_cast<float>(pos.x), 0.0f, static_cast<float>(pos.z)};
        // A quarter is 90 degrees about the vertical axis, so quarter 3 is stored as 270.
        entry.Rotation = {0.0f, 90.0f * static_cast<float>(cell.quarter), 0.0f};
        // Shape and link are carried over by number, so the enums on both sides must keep matching
        // values.
        entry.ShapeType = static_cast<game::ShapeTypeEnum>(static_cast<int>(cell.piece));
        entry.LinkType = static_cast<game::LinkTypeEnum>(static_cast<int>(cell.role));
        record.LevelGrid.push_back(entry);
    }
    return record;
}

} // namespace rivulet::tools
