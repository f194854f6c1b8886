#include "LevelVerifier.h"

#include "LevelSolving.h"

#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/LevelBoard.h"
#include "game/core/RecordFormat.h"
#include "game/core/RecordNames.h"
#include "game/puzzle/Flow.h"

#include <optional>
#include <regex>
#include <set>

// Sections: loading, record checks, solution checks, budget checks, the whole list.

namespace rivulet::tools {

namespace {

using game::LevelAsset;

// ---- loading ----

template <class Record> std::optional<Record> Load(const std::string& name, LevelReport& report) {
    engine::Result<std::optional<Record>> loaded = engine::Resources::LoadRecord<Record>(name);
    if (!loaded) {
        report.problems.push_back(loaded.error().message);
        return std::nullopt;
    }
    if (!loaded.value()) report.problems.push_back(name + ".json: missing");
    return loaded.value();
}

// ---- record checks ----

void CheckIdentity(const LevelAsset& level, int chapter, int number, LevelReport& report) {
    if (level.id.ChapterNum != chapter || level.id.LevelNum != number)
        report.problems.push_back(report.name + ": id says chapter " + std::to_string(level.id.ChapterNum) +
                                  " level " + std::to_string(level.id.LevelNum));
}

void CheckEnds(const LevelAsset& level, const puzzle::Board& board, LevelReport& report) {
    int sources = 0;
    int outlets = 0;
    for (const game::CellRecord& cell : level.LevelGrid) {
        const bool border = level.IsBorderCell(cell);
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
    if (sources == 1 && !board.SourceIndex())
        report.problems.push_back(report.name + ": the source piece has fewer than two exits");
}

// ---- solution checks ----

void CheckSolution(const LevelAsset& level, const LevelAsset& solution, const puzzle::Board& board,
                   LevelReport& report) {
    const std::string file = game::LevelSolutionName(level.id.ChapterNum, level.id.LevelNum) + ".json";
    if (std::optional<game::RecordFault> mismatch = game::FindSolutionMismatch(level, solution)) {
        report.problems.push_back(file + ": " + mismatch->field + ": " + mismatch->what);
        return;
    }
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
    for (std::size_t i = 0; i < solution.LevelGrid.size(); ++i)
        if (solution.LevelGrid[i].ShapeType != expected.LevelGrid[i].ShapeType)
            report.problems.push_back(file + ": LevelGrid[" + std::to_string(i) + "] " +
                                      (expected.LevelGrid[i].ShapeType == game::ShapeTypeEnum::Empty
                                           ? "names a piece the water never reaches"
                                           : "leaves out a watered piece"));
}

// ---- budget checks ----

std::string ModeName(game::GameModesEnum mode) {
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

void CheckBudget(const LevelAsset& level, LevelReport& report) {
    engine::Result<SolvedLevel> solved = SolveLevel(level);
    if (!solved) {
        report.problems.push_back(report.name + ": " + solved.error().message);
        return;
    }
    const puzzle::SolveResult& result = solved.value().result;
    if (result.status == puzzle::SolveStatus::GaveUp) {
        report.problems.push_back(report.name + ": the solver gave up after " + std::to_string(result.steps) +
                                  " steps; the fewest turns are unknown");
        return;
    }
    if (result.status == puzzle::SolveStatus::Unsolvable) {
        report.problems.push_back(report.name + ": no orientation of the pieces wins");
        return;
    }
    if (result.turns == 0) report.problems.push_back(report.name + ": already won before the first turn");

    const game::LevelFeatures& features = level.LevelFeatures;
    if (features.GameMode == game::GameModesEnum::LimitedSteps && result.turns > features.StepsNum)
        report.problems.push_back(report.name + ": needs " + std::to_string(result.turns) +
                                  " turns at least, the budget is " + std::to_string(features.StepsNum));
    if (features.GameMode == game::GameModesEnum::LimitedWater && features.WaterNum < 1)
        report.problems.push_back(report.name + ": a water budget of 0 is lost at the first tick");

    std::string budget;
    if (features.GameMode == game::GameModesEnum::LimitedSteps)
        budget = ", " + std::to_string(features.StepsNum) + " turns";
    if (features.GameMode == game::GameModesEnum::LimitedWater)
        budget = ", " + std::to_string(features.WaterNum) + " water ticks";
    report.summary =
        ModeName(features.GameMode) + budget + ", won in " + std::to_string(result.turns) + " turns at least";
}

// ---- one level ----

LevelReport VerifyLevel(int chapter, int number) {
    LevelReport report;
    report.name = game::LevelRecordName(chapter, number);
    const std::optional<LevelAsset> level = Load<LevelAsset>(report.name, report);
    const std::optional<LevelAsset> solution =
        Load<LevelAsset>(game::LevelSolutionName(chapter, number), report);
    if (!level) return report;

    CheckIdentity(*level, chapter, number, report);
    engine::Result<puzzle::Board> board = game::ToPuzzleBoard(*level);
    if (!board) {
        report.problems.push_back(report.name + ": " + board.error().message);
        return report;
    }
    CheckEnds(*level, board.value(), report);
    if (solution) CheckSolution(*level, *solution, board.value(), report);
    CheckBudget(*level, report);
    return report;
}

// ---- the whole list ----

// Level records in the folder that the chapter list does not name are shipped by mistake
// or missing from the list.
std::vector<LevelReport> FindUnlistedLevels(const std::filesystem::path& folder,
                                            const std::set<std::string>& listed) {
    std::vector<LevelReport> reports;
    const std::regex levelFile(R"(Level_\d+_\d+\.json)");
    std::error_code status;
    for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, levelFile)) continue;
        const std::string name = file.substr(0, file.size() - 5);
        if (listed.count(name) == 0)
            reports.push_back(
                {name,
                 {name + ".json: not in the chapter list (" + game::kChaptersRecordName + ".json)"},
                 {}});
    }
    return reports;
}

} // namespace

std::vector<LevelReport> VerifyShippedLevels(const std::filesystem::path& resourcesFolder) {
    const std::filesystem::path previous = engine::Resources::Root();
    engine::Resources::SetRoot(resourcesFolder);

    std::vector<LevelReport> reports;
    LevelReport listReport{game::kChaptersRecordName, {}, {}};
    const std::optional<game::ChaptersAsset> chapters =
        Load<game::ChaptersAsset>(game::kChaptersRecordName, listReport);
    if (!chapters) {
        reports.push_back(listReport);
    } else {
        std::set<std::string> listed;
        for (std::size_t chapter = 0; chapter < chapters->Chapters.size(); ++chapter) {
            for (int number = 0; number < chapters->Chapters[chapter].levelsCount; ++number) {
                reports.push_back(VerifyLevel(static_cast<int>(chapter), number));
                listed.insert(reports.back().name);
            }
        }
        for (LevelReport& unlisted : FindUnlistedLevels(resourcesFolder, listed))
            reports.push_back(std::move(unlisted));
    }
    engine::Resources::SetRoot(previous);
    return reports;
}

} // namespace rivulet::tools
