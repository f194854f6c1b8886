// rivulet-levels: the level designer's command line.
//   verify <resources>                      every shipped level is sound and winnable
//   solve <resources> <chapter> <level>     fewest turns; --write stores the solution record
//   generate --cols C --rows R --seed S     a candidate level record on standard output

#include "LevelSolving.h"
#include "LevelVerifier.h"

#include "engine/core/Resources.h"
#include "game/core/RecordNames.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

namespace rivulet::tools {
namespace {

int RunVerify(const std::filesystem::path& folder) {
    const std::vector<LevelReport> reports = VerifyShippedLevels(folder);
    int failed = 0;
    for (const LevelReport& report : reports) {
        if (report.problems.empty()) {
            std::cout << report.name << ": ok (" << report.summary << ")\n";
            continue;
        }
        ++failed;
        for (const std::string& problem : report.problems)
            std::cerr << problem << "\n";
    }
    if (reports.empty()) {
        std::cerr << folder.string() << ": no levels found\n";
        return 1;
    }
    std::cout << reports.size() - static_cast<std::size_t>(failed) << " of " << reports.size()
              << " levels pass\n";
    return failed == 0 ? 0 : 1;
}

bool WriteRecord(const std::filesystem::path& path, const engine::Json& json) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << json.dump(2) << "\n";
    return static_cast<bool>(file);
}

int RunSolve(const std::filesystem::path& folder, int chapter, int level, bool write) {
    engine::Resources::SetRoot(folder);
    const std::string name = game::LevelRecordName(chapter, level);
    engine::Result<std::optional<game::LevelAsset>> record =
        engine::Resources::LoadRecord<game::LevelAsset>(name);
    if (!record || !record.value()) {
        std::cerr << (record ? name + ".json: missing" : record.error().message) << "\n";
        return 1;
    }
    engine::Result<SolvedLevel> solved = SolveLevel(*record.value());
    if (!solved) {
        std::cerr << name << ": " << solved.error().message << "\n";
        return 1;
    }
    const puzzle::SolveResult& result = solved.value().result;
    if (result.status != puzzle::SolveStatus::Solved) {
        std::cerr << name
                  << (result.status == puzzle::SolveStatus::GaveUp ? ": the solver gave up"
                                                                   : ": cannot be won")
                  << "\n";
        return 1;
    }
    std::cout << name << ": won in " << result.turns << " turns at least (" << result.steps
              << " search steps)\n";
    if (!write) return 0;

    const std::filesystem::path path = folder / (game::LevelSolutionName(chapter, level) + ".json");
    std::filesystem::create_directories(path.parent_path());
    if (!WriteRecord(path, solved.value().solution.ToJson())) {
        std::cerr << path.string() << ": cannot be written\n";
        return 1;
    }
    std::cout << "wrote " << path.string() << "\n";
    return 0;
}

int RunGenerate(const puzzle::GeneratorOptions& options, std::uint64_t seed, int chapter, int level) {
    std::cout << GenerateLevel(options, seed, chapter, level).ToJson().dump(2) << "\n";
    return 0;
}

} // namespace
} // namespace rivulet::tools

int main(int argc, char** argv) {
    using namespace rivulet;
    CLI::App app{"Checks, solves and generates Rivulet levels."};
    app.require_subcommand(1);

    std::filesystem::path folder;
    CLI::App* verify = app.add_subcommand("verify", "Check that every shipped level is sound and winnable");
    verify->add_option("resources", folder, "The resources folder (content/resources)")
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

    puzzle::GeneratorOptions options;
    std::uint64_t seed = 1;
    CLI::App* generate = app.add_subcommand("generate", "Print a generated level record");
    generate->add_option("--cols", options.cols, "Inner columns")->check(CLI::Range(1, 100));
    generate->add_option("--rows", options.rows, "Inner rows")->check(CLI::Range(1, 100));
    generate->add_option("--seed", seed, "Seed; the same seed gives the same board");
    generate->add_option("--fill", options.fillRatio, "Share of spare cells with a piece")
        ->check(CLI::Range(0.0, 1.0));
    generate->add_option("--fixed", options.fixedRatio, "Share of fixed pieces")->check(CLI::Range(0.0, 1.0));
    generate->add_option("--special", options.specialRatio, "Share of special pieces")
        ->check(CLI::Range(0.0, 1.0));
    generate->add_option("--chapter", chapter, "Chapter number of the record")->check(CLI::NonNegativeNumber);
    generate->add_option("--level", level, "Level number of the record")->check(CLI::NonNegativeNumber);

    CLI11_PARSE(app, argc, argv);
    if (*verify) return tools::RunVerify(folder);
    if (*solve) return tools::RunSolve(folder, chapter, level, write);
    return tools::RunGenerate(options, seed, chapter, level);
}
