/*
 * Checks shipped level records against the chapter list and collects what is wrong as text in one
 * report per level. VerifyShippedLevels points the shared resource root at the folder, runs
 * VerifyLevel for each listed level, then makes the checks that compare levels, and puts the root
 * back. A check adds to the report's problems instead of stopping the run, so one pass can show
 * many faults. A level that could be solved also gets a difficulty, which the rising-difficulty
 * check and DifficultyTable rely on.
 */
#include "LevelVerifier.h"

#include "LevelBudgets.h"
#include "LevelLikeness.h"
#include "LevelSolving.h"

#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/LevelBoard.h"
#include "game/core/RecordFormat.h"
#include "game/core/RecordNames.h"
#include "game/puzzle/Flow.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <set>

// Sections: loading, record checks, solution checks, budget and rating, one level, chapter
// checks, the whole list, the table.

namespace rivulet::tools {

namespace {

using game::LevelAsset;

// ---- loading ----

template <class Record> std::optional<Record> Load(const std::string& name, LevelReport& report) {
    // There are two ways to have no record: the load failed, or it succeeded and found nothing.
    // Both leave a problem in the report and give the caller an empty optional, so callers need
    // not report again.
    engine::Result<std::optional<Record>> loaded = engine::Resources::LoadRecord<Record>(name);
    if (!loaded) {
        report.problems.push_back(loaded.error().message);
        return std::nullopt;
    }
    if (!loaded.value()) report.problems.push_back(name + ".json: missing");
    return loaded.value();
}

// ---- record checks ----

void CheckIdentity(const LevelAsset& level, LevelReport& report) {
    // The report holds the numbers the record was asked for by, so this catches a record copied to
    // another name with its old id.
    if (level.id.ChapterNum != report.chapter || level.id.LevelNum != report.level)
        report.problems.push_back(report.name + ": id says chapter " + std::to_string(level.id.ChapterNum) +
                                  " level " + std::to_string(level.id.LevelNum));
}

// Counts come from the record, while the last test asks the board, which may have no source index
// although the record marks one.
void CheckEnds(const LevelAsset& level, const puzzle::Board& board, LevelReport& report) {
    int sources = 0;
    int outlets = 0;
    for (const game::CellRecord& cell : level.LevelGrid) {
        const bool border = level.IsBorderCell(cell);
        // A comparison adds 1 when true and 0 when false.
        sources += cell.LinkType == game::LinkTypeEnum::In;
        outlets += cell.LinkType == game::LinkTypeEnum::Out;
        if (border && cell.LinkType == game::LinkTypeEnum::Regular &&
            cell.ShapeType != game::ShapeTypeEnum::Empty)
            report.problems.push_back(report.name + ": border cell " + game::FormatVector(cell.Position) +
                                      " holds a piece but is neither source nor outlet");
        if (!border && cell.LinkType != game::LinkTypeEnum::Regular)
            report.problems.push_back(report.name + ": inner cell " + game::FormatVector(cell.Position) +
                                      " is a source or outlet; those belong on the border");
    }
    if (sources != 1)
        report.problems.push_back(report.name + ": " + std::to_string(sources) + " sources, needs 1");
    if (outlets < 1) report.problems.push_back(report.name + ": no outlet");
    // Asked when the count is right, so that a missing or doubled source is not reported a second
    // time as a piece with too few exits.
    if (sources == 1 && !board.SourceIndex())
        report.problems.push_back(report.name + ": the source piece has fewer than two exits");
}

void CheckClosedAtStart(const puzzle::Board& board, LevelReport& report) {
    // An outlet the water reaches before any turn ends a level of no budget at once.
    if (puzzle::Flood(board).OutletReached())
        report.problems.push_back(report.name + ": the water reaches an outlet before the first turn");
}

// ---- solution checks ----

void CheckSolution(const LevelAsset& level, const LevelAsset& solution, const puzzle::Board& board,
                   LevelReport& report) {
    const std::string file = game::LevelSolutionName(level.id.ChapterNum, level.id.LevelNum) + ".json";
    // A mismatch ends the check: the steps below lay the solution over the level and compare the
    // two grids by index, which makes sense only for records that belong together.
    if (std::optional<game::RecordFault> mismatch = game::FindSolutionMismatch(level, solution)) {
        report.problems.push_back(file + ": " + mismatch->field + ": " + mismatch->what);
        return;
    }
    // The solution is applied to a copy, so the caller's board stays as it opens. Missing the
    // outlet and spilling are tested separately, and one solution can be reported for both.
    puzzle::Board answer = board;
    game::ApplySolution(answer, level, solution);
    const puzzle::Flow flow = puzzle::Flood(answer);
    if (!flow.OutletReached()) report.problems.push_back(file + ": the water does not reach an outlet");
    if (flow.Spilling())
        report.problems.push_back(file + ": water spills at " + std::to_string(flow.spills.size()) +
                                  " exit(s)");
    if (!flow.Solved()) return;

    // The hint trusts the solution's piece list: it must be exactly the watered inner pieces.
    const LevelAsset expected = game::MakeSolutionRecord(level, answer);
    // The expected record is made from the level in the solution's own orientations, so the
    // solution is not measured against the solver's answer: another winning layout is accepted.
    // Where the shapes differ, an Empty expected cell means the solution lists a dry piece.
    for (std::size_t i = 0; i < solution.LevelGrid.size(); ++i)
        if (solution.LevelGrid[i].ShapeType != expected.LevelGrid[i].ShapeType)
            report.problems.push_back(file + ": LevelGrid[" + std::to_string(i) + "] " +
                                      (expected.LevelGrid[i].ShapeType == game::ShapeTypeEnum::Empty
                                           ? "names a piece the water never reaches"
                                           : "leaves out a watered piece"));
}

// ---- budget and rating ----

std::string ModeName(game::GameModesEnum mode) {
    // The switch has no default, so compilers that warn about unhandled enumerators point here
    // when a mode is added. A number outside the enum falls through to the question mark.
    switch (mode) {
    case game::GameModesEnum::Simple:
        return "Simple";
    case game::GameModesEnum::LimitedSteps:
        return "LimitedSteps";
    case game::GameModesEnum::LimitedWater:
        return "LimitedWater";
    }
    return "?";
}

std::string BudgetText(const game::LevelFeatures& features) {
    if (features.GameMode == game::GameModesEnum::LimitedSteps)
        return std::to_string(features.StepsNum) + " turns";
    if (features.GameMode == game::GameModesEnum::LimitedWater)
        return std::to_string(features.WaterNum) + " water ticks";
    // The dash fills the table's budget column; RateAndCheckBudget compares against this exact
    // text to leave the budget out of its summary.
    return "-";
}

// Solves the level afresh, without using the shipped solution, so it works even when that is
// missing. The early returns leave the difficulty empty, which keeps the level out of the
// rising-difficulty check and the table.
void RateAndCheckBudget(const LevelAsset& level, LevelReport& report) {
    engine::Result<SolvedLevel> solved = SolveLevel(level);
    if (!solved) {
        report.problems.push_back(report.name + ": " + solved.error().message);
        return;
    }
    const puzzle::SolveResult& result = solved.value().result;
    // Giving up is kept apart from unsolvable: it says nothing about whether the level can be won,
    // but without the fewest turns there is nothing to check the budget against.
    if (result.status == puzzle::SolveStatus::GaveUp) {
        report.problems.push_back(report.name + ": the solver gave up after " + std::to_string(result.steps) +
                                  " steps; the fewest turns are unknown");
        return;
    }
    if (result.status == puzzle::SolveStatus::Unsolvable) {
        report.problems.push_back(report.name + ": no orientation of the pieces wins");
        return;
    }
    // Reported without returning, so the budget and the rating are still worked out.
    if (result.turns == 0) report.problems.push_back(report.name + ": already won before the first turn");
    for (const std::string& problem :
         CheckBudget(level.LevelFeatures, solved.value().board, result.quarters, result.turns))
        report.problems.push_back(report.name + ": " + problem);
    report.difficulty = puzzle::RateDifficulty(solved.value().board, result);
    std::string budget = BudgetText(level.LevelFeatures);
    // A level in LimitedSteps with 12 turns that can be won in 9 reads "LimitedSteps, 12 turns,
    // won in 9 turns at least"; without a budget the middle part drops out.
    budget = budget == "-" ? "" : ", " + budget;
    report.summary = ModeName(level.LevelFeatures.GameMode) + budget + ", won in " +
                     std::to_string(result.turns) + " turns at least";
}

// ---- one level ----

struct Verified {
    LevelReport report;
    std::optional<std::string> likeness; // when the board could be read
};

// The steps go from loading to checks that need a board, and stop where the next would have
// nothing to work on. Whatever was found so far is returned.
Verified VerifyLevel(int chapter, int number) {
    Verified verified;
    LevelReport& report = verified.report;
    report.name = game::LevelRecordName(chapter, number);
    report.chapter = chapter;
    report.level = number;
    const std::optional<LevelAsset> level = Load<LevelAsset>(report.name, report);
    // Loaded before the level is tested, so that when both files are missing both are reported.
    const std::optional<LevelAsset> solution =
        Load<LevelAsset>(game::LevelSolutionName(chapter, number), report);
    if (!level) return verified;

    report.cols = level->Cols;
    report.rows = level->Rows;
    report.features = level->LevelFeatures;
    CheckIdentity(*level, report);
    engine::Result<puzzle::Board> board = game::ToPuzzleBoard(*level);
    if (!board) {
        report.problems.push_back(report.name + ": " + board.error().message);
        return verified;
    }
    // Taken as soon as there is a board, so a level that fails later checks is still compared with
    // the others.
    verified.likeness = LikenessKey(board.value());
    CheckEnds(*level, board.value(), report);
    CheckClosedAtStart(board.value(), report);
    if (solution) CheckSolution(*level, *solution, board.value(), report);
    RateAndCheckBudget(*level, report);
    return verified;
}

// ---- chapter checks ----

// Each level at least (1 - kAllowedDip) of the hardest before it in its chapter.
void CheckRisingDifficulty(std::vector<LevelReport>& reports) {
    // Kept per chapter, so the first rated level of a chapter is compared with nothing. Reports
    // must come in playing order within their chapter.
    std::map<int, double> hardest;
    std::map<int, std::string> hardestName;
    for (LevelReport& report : reports) {
        if (report.chapter < 0 || !report.difficulty) continue;
        const double score = report.difficulty->score;
        const auto before = hardest.find(report.chapter);
        // Measured against the hardest so far, not the level just before, so a run of small dips
        // cannot add up to a large one. If the dip were 0.1 and the hardest 50, a score of 46
        // would pass and 44 would be reported, and the next level would still be held to 50.
        if (before != hardest.end() && score < before->second * (1.0 - kAllowedDip)) {
            char text[160];
            std::snprintf(text, sizeof text, ": difficulty %.1f falls more than %.0f %% below %s's %.1f",
                          score, kAllowedDip * 100.0, hardestName[report.chapter].c_str(), before->second);
            report.problems.push_back(report.name + text);
        }
        if (before == hardest.end() || score > before->second) {
            hardest[report.chapter] = score;
            hardestName[report.chapter] = report.name;
        }
    }
}

void CheckNoneAlike(std::vector<Verified>& levels) {
    std::map<std::string, std::string> seen;
    for (Verified& level : levels) {
        if (!level.likeness) continue;
        // An existing entry is left as it is by emplace, so the name stored is that of the first
        // level with this key. A third copy is also reported against the first. The map spans all
        // chapters, and the first of the group gets no problem itself.
        const auto [first, fresh] = seen.emplace(*level.likeness, level.report.name);
        if (!fresh)
            level.report.problems.push_back(level.report.name + ": the same puzzle as " + first->second +
                                            ", turned or mirrored");
    }
}

// Records in the folder that the chapter list does not name are shipped by mistake or
// missing from the list.
std::vector<LevelReport> FindUnlistedRecords(const std::filesystem::path& folder, const std::string& prefix,
                                             const std::set<std::string>& listed) {
    std::vector<LevelReport> reports;
    const std::regex levelFile(R"(Level_\d+_\d+\.json)");
    std::error_code status;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and no reports come from it.
    for (const auto& entry : std::filesystem::directory_iterator(folder / prefix, status)) {
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, levelFile)) continue;
        // The 5 characters cut off are ".json", which the pattern has just made sure of. The
        // prefix goes back on so the name has the form used in the listed set: Level_0_3.json
        // under LevelSolutions/ becomes LevelSolutions/Level_0_3.
        const std::string name = prefix + file.substr(0, file.size() - 5);
        if (listed.count(name) == 0) {
            LevelReport report;
            report.name = name;
            report.problems.push_back(name + ".json: not in the chapter list (" + game::kChaptersRecordName +
                                      ".json)");
            reports.push_back(std::move(report));
        }
    }
    return reports;
}

} // namespace

// ---- the whole list ----

std::vector<LevelReport> VerifyShippedLevels(const std::filesystem::path& resourcesFolder) {
    // The root is shared by the whole program, so it is remembered here and restored on both
    // return paths; the loads below depend on it.
    const std::filesystem::path previous = engine::Resources::Root();
    engine::Resources::SetRoot(resourcesFolder);

    std::vector<LevelReport> reports;
    LevelReport listReport;
    listReport.name = game::kChaptersRecordName;
    const std::optional<game::ChaptersAsset> chapters =
        Load<game::ChaptersAsset>(game::kChaptersRecordName, listReport);
    // Without the list there is nothing to say which levels should exist, so the result is the
    // list's own report alone.
    if (!chapters) {
        reports.push_back(listReport);
        engine::Resources::SetRoot(previous);
        return reports;
    }
    std::vector<Verified> levels;
    std::set<std::string> listed;
    for (std::size_t chapter = 0; chapter < chapters->Chapters.size(); ++chapter) {
        for (int number = 0; number < chapters->Chapters[chapter].levelsCount; ++number) {
            levels.push_back(VerifyLevel(static_cast<int>(chapter), number));
            listed.insert(levels.back().report.name);
            // Solution names go into the set whether or not the file loaded, since the scan of the
            // solutions folder looks them up in the same set.
            listed.insert(game::LevelSolutionName(static_cast<int>(chapter), number));
        }
    }
    // Must run before the reports are moved out below, because it reads their names and adds
    // problems to them.
    CheckNoneAlike(levels);
    for (Verified& level : levels)
        reports.push_back(std::move(level.report));
    CheckRisingDifficulty(reports);
    for (const char* prefix : {"", "LevelSolutions/"})
        for (LevelReport& unlisted : FindUnlistedRecords(resourcesFolder, prefix, listed))
            reports.push_back(std::move(unlisted));
    engine::Resources::SetRoot(previous);
    return reports;
}

// ---- the table ----

std::string DifficultyTable(const std::vector<LevelReport>& reports) {
    std::string table =
        "| level | board | mode | budget | fewest turns | pieces to turn | search steps | routes | "
        "difficulty |\n|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelReport& report : reports) {
        // Levels that could not be rated have no row; their problems are found in the reports.
        if (!report.difficulty) continue;
        const puzzle::Difficulty& d = *report.difficulty;
        char row[256];
        // The strings behind the c_str calls are temporaries that live until the end of this
        // statement, long enough for snprintf to copy them. The search steps are cast to match
        // %lld.
        std::snprintf(row, sizeof row, "| %s | %d x %d | %s | %s | %d | %d | %lld | %d | %.1f |\n",
                      report.name.c_str(), report.cols, report.rows,
                      ModeName(report.features.GameMode).c_str(), BudgetText(report.features).c_str(),
                      d.fewestTurns, d.piecesToTurn, static_cast<long long>(d.searchSteps), d.routes,
                      d.score);
        table += row;
    }
    return table;
}

} // namespace rivulet::tools
