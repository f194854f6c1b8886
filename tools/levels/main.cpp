// rivulet-levels: the level designer's command line.
//   verify <resources>                      every shipped level is sound, winnable and fair
//   report <resources>                      the difficulty table of every shipped level
//   solve <resources> <chapter> <level>     fewest turns; --write stores the solution record
//   generate [targets] --chapter C --level L   a level drawn to targets; --write stores it
//   build <plan> <resources>                every chapter of a plan (or --chapter N), stored

#include "LevelBudgets.h"
#include "LevelMaking.h"
#include "LevelSolving.h"
#include "LevelVerifier.h"
#include "LevelWriter.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Resources.h"
#include "game/core/RecordNames.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

// Sections: verify and report, solve, generate, build, the command line.

namespace rivulet::tools {
namespace {

// ---- verify and report ----

int RunVerify(const std::filesystem::path& folder) {
    // Passing levels and the tally go to standard output and problems to standard error, so the
    // failures can be captured on their own. The exit status is 0 only when there is at least one
    // report and none has a problem.
    const std::vector<LevelReport> reports = VerifyShippedLevels(folder);
    int failed = 0;
    for (const LevelReport& report : reports) {
        if (report.problems.empty()) {
            std::cout << report.name << ": ok (" << report.summary << ")\n";
            continue;
        }
        // Counts reports, not problems: a level with three problems adds one here and prints three
        // lines.
        ++failed;
        for (const std::string& problem : report.problems)
            std::cerr << problem << "\n";
    }
    // An empty list would otherwise count as zero failures and exit with 0, so a folder without
    // levels is made an error of its own.
    if (reports.empty()) {
        std::cerr << folder.string() << ": no levels found\n";
        return 1;
    }
    std::cout << reports.size() - static_cast<std::size_t>(failed) << " of " << reports.size()
              << " levels pass\n";
    return failed == 0 ? 0 : 1;
}

// Runs the same checks as verify, but problems do not change the exit status: the table is printed
// first, whatever was found, and the result is 0.
int RunReport(const std::filesystem::path& folder) {
    const std::vector<LevelReport> reports = VerifyShippedLevels(folder);
    std::cout << DifficultyTable(reports);
    for (const LevelReport& report : reports)
        for (const std::string& problem : report.problems)
            std::cerr << problem << "\n";
    return 0;
}

// ---- solve ----

int RunSolve(const std::filesystem::path& folder, int chapter, int level, bool write) {
    // The root is not restored here, unlike in ReadChapters, because the process ends after this
    // one command.
    engine::Resources::SetRoot(folder);
    const std::string name = game::LevelRecordName(chapter, level);
    engine::Result<std::optional<game::LevelAsset>> record =
        engine::Resources::LoadRecord<game::LevelAsset>(name);
    // Two cases end here: the load itself failed and carries a message, or it succeeded with no
    // record, which is reported as missing. The order of the test matters, since value() may only
    // be asked of a successful load.
    if (!record || !record.value()) {
        std::cerr << (record ? name + ".json: missing" : record.error().message) << "\n";
        return 1;
    }
    // A successful return only means that the level could be handed to the solver; whether a win
    // was found is in the result's status, checked next.
    engine::Result<SolvedLevel> solved = SolveLevel(*record.value());
    if (!solved) {
        std::cerr << name << ": " << solved.error().message << "\n";
        return 1;
    }
    const puzzle::SolveResult& result = solved.value().result;
    // Giving up is kept apart from "cannot be won": the first says nothing about whether a
    // solution exists.
    if (result.status != puzzle::SolveStatus::Solved) {
        std::cerr << name
                  << (result.status == puzzle::SolveStatus::GaveUp ? ": the solver gave up"
                                                                   : ": cannot be won")
                  << "\n";
        return 1;
    }
    std::cout << name << ": won in " << result.turns << " turns at least (" << result.steps
              << " search steps)\n";
    // Replays the solution just found at two paces, to show how long the turns take and how much
    // water is spilt meanwhile. The second pace is worked out from the board, the first is the
    // same for any level.
    for (const puzzle::PlayPace& pace : {ThreeStarPace(), FirstTimePace(solved.value().board)}) {
        const puzzle::PlayRecord play = puzzle::SimulatePlay(solved.value().board, result.quarters, pace);
        // Mixing printf with std::cout keeps the lines in order only while the two streams are
        // synchronised, which is the default. Turning sync_with_stdio off would break that.
        std::printf("  looking %.0f s first, thinking %.0f s before each turn: %d turns in %.1f s, water "
                    "spilling at %d ticks\n",
                    pace.lookSeconds, pace.thinkSeconds, play.taps, play.seconds, play.spillTicks);
    }
    // Up to here nothing has been written, so without --write the command only reads the folder.
    if (!write) return 0;

    // Only the solution record is replaced. The level record and the chapter list stay as they
    // are, so this does not go through WriteLevel.
    const std::filesystem::path path = folder / (game::LevelSolutionName(chapter, level) + ".json");
    if (!engine::AtomicFile::Write(path, solved.value().solution.ToJson().dump(2) + "\n")) {
        std::cerr << path.string() << ": cannot be written\n";
        return 1;
    }
    std::cout << "wrote " << path.string() << "\n";
    return 0;
}

// ---- generate ----

std::string BudgetOf(const game::LevelFeatures& features) {
    // There is no default label, so a compiler can warn when a mode is added without a case here.
    // Simple leaves the switch and shares the final return.
    switch (features.GameMode) {
    case game::GameModesEnum::LimitedSteps:
        return std::to_string(features.StepsNum) + " turns";
    case game::GameModesEnum::LimitedWater:
        return std::to_string(features.WaterNum) + " water ticks";
    case game::GameModesEnum::Simple:
        break;
    }
    return "no budget";
}

// One line per level, used after a level has been stored. The idea carries its own trailing comma,
// so a level without one leaves no gap between the size and the budget.
void PrintMade(const MadeLevel& made) {
    const puzzle::Difficulty& d = made.drawn.difficulty;
    const std::string idea = made.idea.empty() ? "" : made.idea + ", ";
    std::printf("%s: %d x %d, %s%s, %d turns at least, %d pieces to turn, %d route(s), difficulty %.1f, "
                "%d board(s) drawn\n",
                game::LevelRecordName(made.level.id.ChapterNum, made.level.id.LevelNum).c_str(),
                made.level.Cols, made.level.Rows, idea.c_str(), BudgetOf(made.level.LevelFeatures).c_str(),
                d.fewestTurns, d.piecesToTurn, d.routes, d.score, made.drawn.draws);
}

// What the generate options fill in. AddTargetOptions binds options straight to these fields, so
// the defaults here, and those inside the plan, hold for any option left off the command line.
struct GenerateRequest {
    LevelPlan plan;
    int chapter = 0;
    int level = 0;
    std::string mode = "simple";
    std::string chapterName;
    std::filesystem::path writeTo; // empty: print the record
};

// Takes its own copy of the request, since the mode is filled in below. Returns 2 for a bad
// argument and 1 when drawing or storing fails.
int RunGenerate(GenerateRequest request) {
    const std::optional<game::GameModesEnum> mode = ModeFromName(request.mode);
    if (!mode) {
        std::cerr << "--mode: \"" << request.mode << "\" is not simple, turns or water\n";
        return 2;
    }
    // The option arrives as text, so this is where the plan gets its mode; it must happen before
    // MakeLevel reads the plan.
    request.plan.mode = *mode;
    engine::Result<MadeLevel> made = MakeLevel(request.plan, request.chapter, request.level);
    if (!made) {
        std::cerr << made.error().message << "\n";
        return 1;
    }
    // Without a folder the output is the level's JSON alone, with no summary line, so it can be
    // redirected into a file. The solution is not printed.
    if (request.writeTo.empty()) {
        std::cout << made.value().level.ToJson().dump(2) << "\n";
        return 0;
    }
    // A count of -1 tells the writer to raise the chapter's level count only as far as this level
    // needs, so replacing level 2 of a chapter of 10 leaves it at 10.
    if (auto error = WriteLevel(request.writeTo, made.value().level, made.value().solution,
                                {request.chapterName, -1})) {
        std::cerr << *error << "\n";
        return 1;
    }
    PrintMade(made.value());
    return 0;
}

// ---- build ----

int BuildChapter(const ChapterPlan& plan, int chapter, const std::filesystem::path& folder) {
    // The whole chapter is made before the first file is written, so a chapter that cannot be
    // drawn leaves the folder untouched.
    engine::Result<std::vector<MadeLevel>> levels = MakeChapter(plan, chapter);
    if (!levels) {
        std::cerr << levels.error().message << "\n";
        return 1;
    }
    for (const MadeLevel& made : levels.value()) {
        // Levels are stored one by one. If one fails, those before it stay stored and listed,
        // because each write updates the chapter entry too.
        if (auto error = WriteLevel(folder, made.level, made.solution, {plan.name, -1})) {
            std::cerr << *error << "\n";
            return 1;
        }
        PrintMade(made);
    }
    // Sets the exact count, which the loop above cannot do because its -1 never lowers it.
    // Rebuilding a chapter of 12 as 10 levels keeps 12 through the loop and becomes 10 here.
    if (auto error =
            WriteChapterEntry(folder, chapter, {plan.name, static_cast<int>(levels.value().size())}, 0)) {
        std::cerr << *error << "\n";
        return 1;
    }
    return 0;
}

int RunBuild(const std::filesystem::path& planFile, const std::filesystem::path& folder, int onlyChapter) {
    engine::Result<Plan> plan = ReadPlan(planFile);
    if (!plan) {
        std::cerr << plan.error().message << "\n";
        return 1;
    }
    // The size is cast to int to keep the comparison signed: the default of -1 must pass as "every
    // chapter", but would turn into a huge number if compared as unsigned. A plan of 5 chapters
    // accepts 0 to 4.
    if (onlyChapter >= static_cast<int>(plan.value().chapters.size())) {
        std::cerr << "--chapter " << onlyChapter << ": the plan has " << plan.value().chapters.size()
                  << " chapters\n";
        return 2;
    }
    // Chapters go in ascending order because the chapter list accepts only an existing chapter or
    // the next one. Building chapter 3 alone therefore needs 0 to 2 in the list already.
    for (std::size_t chapter = 0; chapter < plan.value().chapters.size(); ++chapter) {
        if (onlyChapter >= 0 && static_cast<int>(chapter) != onlyChapter) continue;
        // The first chapter that fails ends the build with its status; chapters stored before it
        // are kept.
        if (const int status =
                BuildChapter(plan.value().chapters[chapter], static_cast<int>(chapter), folder))
            return status;
    }
    return 0;
}

// ---- the command line ----

void AddTargetOptions(CLI::App& command, GenerateRequest& request) {
    // The options keep references into the request and are filled in during parsing, so the
    // request must outlive the parse. That is why main owns it.
    puzzle::LevelTargets& t = request.plan.targets;
    puzzle::GeneratorOptions& board = t.board;
    command.add_option("--cols", board.cols, "Inner columns")->check(CLI::Range(1, 16));
    command.add_option("--rows", board.rows, "Inner rows")->check(CLI::Range(1, 16));
    command.add_option("--fewest", t.fewestTurns, "The cheapest win needs at least this many turns")
        ->check(CLI::Range(1, 1000));
    command.add_option("--most", t.mostTurns, "... and at most this many")->check(CLI::Range(1, 1000));
    command.add_option("--fill", board.fillRatio, "Share of spare cells with a piece")
        ->check(CLI::Range(0.0, 1.0));
    command.add_option("--fixed", board.fixedRatio, "Share of fixed pieces")->check(CLI::Range(0.0, 1.0));
    command.add_option("--special", board.specialRatio, "Share of channel straights made special pieces")
        ->check(CLI::Range(0.0, 1.0));
    command.add_option("--tees", board.mix.tees, "Weight of tees among spare pieces (straights, corners: 1)")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--outlets", board.outlets, "Outlets on the ring")->check(CLI::Range(1, 4));
    command.add_option("--loops", board.loops, "Side channels that rejoin the channel")
        ->check(CLI::Range(0, 4));
    command.add_option("--wander", board.wander, "0: channels head for the outlet, 1: they wander")
        ->check(CLI::Range(0.0, 1.0));
    // The upper bound is the puzzle code's own constant, so this check follows when that changes.
    command.add_option("--routes", t.maxRoutes, "Winning layouts allowed near the fewest turns")
        ->check(CLI::Range(1, puzzle::kRouteCap));
    command.add_option("--route-tees", t.routeTees, "Tees the winning route must hold")
        ->check(CLI::Range(0, 100));
    command.add_option("--route-fixed", t.routeFixed, "Fixed pieces the winning route must hold")
        ->check(CLI::Range(0, 100));
    command.add_option("--route-specials", t.routeSpecials, "Special pieces the winning route must hold")
        ->check(CLI::Range(0, 100));
    command.add_option("--seed", request.plan.seed, "Seed; the same seed and targets give the same level");
    // No check is attached: RunGenerate translates the name and rejects an unknown one with status
    // 2.
    command.add_option("--mode", request.mode, "simple, turns or water; the budget is worked out");
    command.add_option("--chapter", request.chapter, "Chapter number of the record")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--level", request.level, "Level number of the record")->check(CLI::NonNegativeNumber);
    command.add_option("--chapter-name", request.chapterName, "Name of the chapter, when it is new");
    // Left off, the path stays empty, which RunGenerate takes as the request to print. The folder
    // must exist beforehand.
    command
        .add_option("--write", request.writeTo, "Store the level, its solution and its chapter entry here")
        ->check(CLI::ExistingDirectory);
}

} // namespace
} // namespace rivulet::tools

int main(int argc, char** argv) {
    using namespace rivulet;
    CLI::App app{"Checks, rates, solves and generates Rivulet levels."};
    // Exactly one subcommand must be given, which the dispatch at the end relies on.
    app.require_subcommand(1);

    // Shared by four subcommands; since just one of them runs, they cannot overwrite each other's
    // value.
    std::filesystem::path folder;
    CLI::App* verify =
        app.add_subcommand("verify", "Check that every shipped level is sound, winnable and fair");
    verify->add_option("resources", folder, "The resources folder (content/resources)")
        ->required()
        ->check(CLI::ExistingDirectory);
    CLI::App* report = app.add_subcommand("report", "Print the difficulty table of every shipped level");
    report->add_option("resources", folder, "The resources folder")
        ->required()
        ->check(CLI::ExistingDirectory);

    int chapter = 0;
    int level = 0;
    bool write = false;
    CLI::App* solve = app.add_subcommand("solve", "Find the fewest turns that win a level");
    solve->add_option("resources", folder, "The resources folder")->required()->check(CLI::ExistingDirectory);
    solve->add_option("chapter", chapter, "Chapter number, from 0")
        ->required()
        ->check(CLI::NonNegativeNumber);
    solve->add_option("level", level, "Level number, from 0")->required()->check(CLI::NonNegativeNumber);
    solve->add_flag("--write", write, "Store the solution record under LevelSolutions/");

    tools::GenerateRequest request;
    CLI::App* generate = app.add_subcommand("generate", "Draw a level that meets targets");
    tools::AddTargetOptions(*generate, request);

    std::filesystem::path planFile;
    // Stands for all chapters. The option's check refuses negative numbers, so this value can only
    // come from leaving the option off.
    int onlyChapter = -1;
    CLI::App* build = app.add_subcommand("build", "Draw every chapter of a plan and store it");
    build->add_option("plan", planFile, "The plan (tools/levels/plan.json)")
        ->required()
        ->check(CLI::ExistingFile);
    build->add_option("resources", folder, "The resources folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("--chapter", onlyChapter, "Only this chapter")->check(CLI::NonNegativeNumber);

    // The macro returns from main itself on a parse error or a help request, so the lines below
    // see only checked values.
    CLI11_PARSE(app, argc, argv);
    // A subcommand converts to true when it was given on the command line. Generate needs no test:
    // it is the one left.
    if (*verify) return tools::RunVerify(folder);
    if (*report) return tools::RunReport(folder);
    if (*solve) return tools::RunSolve(folder, chapter, level, write);
    if (*build) return tools::RunBuild(planFile, folder, onlyChapter);
    return tools::RunGenerate(request);
}
