// Holds the source tree to its layers: the engine below the game, the puzzle model on its
// own, game headers free of the platform, and no cycle between game folders' headers. The
// tree is the one named by --source DIR (CTest passes the checkout's src/).

#include "layering/IncludeGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string_view>

namespace rivulet::layering {
namespace {

// Holds the root in a function-local static and hands it out by reference, so main can assign it
// and the tests read the same object. It has to be set before the first TreeIncludes call.
std::filesystem::path& SourceRoot() {
    static std::filesystem::path root;
    return root;
}

// Reads the tree once, on the first call, and the rule tests share that result. Changing
// SourceRoot afterwards has no effect here.
const std::vector<Include>& TreeIncludes() {
    static const std::vector<Include> includes = ReadIncludes(SourceRoot());
    return includes;
}

// Starts each entry on a new line, so the list can follow a message's heading directly; no
// includes give an empty string.
std::string Listed(const std::vector<Include>& includes) {
    std::string text;
    for (const Include& include : includes)
        text += "\n  " + include.Describe();
    return text;
}

// A failed ASSERT ends only this test. The rule tests still run, and on an empty list they would
// pass, so this failure is the one that shows the tree was not read.
TEST(Layering, TheTreeIsThere) {
    ASSERT_FALSE(SourceRoot().empty()) << "name the source tree with --source DIR";
    // An empty read would pass every rule below.
    EXPECT_GT(TreeIncludes().size(), 100u) << SourceRoot();
}

TEST(Layering, TheEngineIncludesNothingOfTheGameOrTheApp) {
    const auto found = EngineReachingUp(TreeIncludes());
    EXPECT_TRUE(found.empty()) << "the engine must not know the game:" << Listed(found);
}

TEST(Layering, ThePuzzleModelIncludesOnlyItselfAndTheStandardLibrary) {
    const auto found = PuzzleReachingOut(TreeIncludes());
    EXPECT_TRUE(found.empty()) << "the puzzle model stays plain C++:" << Listed(found);
}

TEST(Layering, GameHeadersSeeNoSdlOrGl) {
    const auto found = GameHeadersSeeingThePlatform(TreeIncludes());
    EXPECT_TRUE(found.empty()) << "game headers stay off the platform:" << Listed(found);
}

TEST(Layering, OnlyTheBrowsersEntryPointSeesTheWebLayer) {
    const auto found = WebLayerSeenFromOutside(TreeIncludes());
    EXPECT_TRUE(found.empty()) << "the platform layer in use is the build's choice alone:" << Listed(found);
}

// ADD_FAILURE does not stop the loop, so one run reports every cycle returned.
TEST(Layering, GameFoldersHeadersFormNoCycle) {
    for (const Cycle& cycle : GameHeaderCycles(TreeIncludes()))
        ADD_FAILURE() << "game folders whose headers include each other: " << Describe(cycle);
}

// A checker that never fails would pass forever: each rule must catch its planted fault.
TEST(LayeringCheck, CatchesEachPlantedFault) {
    // The clock count in the name keeps separate runs from sharing a folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("rivulet-layering-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The folders are made first because ofstream does not create them. The stream is a temporary,
    // so the file is flushed and closed before ReadIncludes opens it.
    const auto write = [&](const std::string& file, std::string_view text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("engine/core/Thing.h", "#include \"engine/core/Other.h\"\n#include \"game/board/Cell.h\"\n");
    write("game/puzzle/Grid.h",
          "#include <vector>\n#include \"game/puzzle/Piece.h\"\n#include <glm/vec3.hpp>\n");
    write("game/board/Cell.h", "#include \"game/water/Flow.h\"\n#include <SDL.h>\n");
    // If this edge counted, board -> flow -> board would be a shorter cycle than the three-folder
    // one expected below.
    write("game/board/Cell.cpp", "#include \"game/flow/Menu.h\"\n");
    // Spaces around the # are legal, and this edge is a link of the cycle, so a reader that missed
    // it would find no cycle.
    write("game/water/Flow.h", "  #  include \"game/rules/Rules.h\"\n");
    write("game/rules/Rules.h", "#include \"game/board/Cell.h\"\n");
    write("game/flow/Menu.h", "#include \"game/board/Cell.h\"\n"); // a .cpp edge: not a cycle
    write("engine/audio/Device.cpp", "#include <emscripten.h>\n");
    write("engine/web/Canvas.cpp", "#include <emscripten/html5.h>\n");
    const std::vector<Include> includes = ReadIncludes(root);
    // Removed before the first ASSERT, which would return early and leave the folder behind. The
    // includes hold their own strings and no longer need the files.
    std::filesystem::remove_all(root);

    const auto engine = EngineReachingUp(includes);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].Describe(), "engine/core/Thing.h:2 includes \"game/board/Cell.h\"");
    const auto puzzle = PuzzleReachingOut(includes);
    ASSERT_EQ(puzzle.size(), 1u);
    EXPECT_EQ(puzzle[0].target, "glm/vec3.hpp");
    const auto platform = GameHeadersSeeingThePlatform(includes);
    ASSERT_EQ(platform.size(), 1u);
    EXPECT_EQ(platform[0].target, "SDL.h");
    const auto web = WebLayerSeenFromOutside(includes);
    ASSERT_EQ(web.size(), 1u);
    EXPECT_EQ(web[0].file, "engine/audio/Device.cpp");
    const auto cycles = GameHeaderCycles(includes);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(Describe(cycles[0]), "board -> water (game/board/Cell.h:1 includes \"game/water/Flow.h\")"
                                   " -> rules (game/water/Flow.h:1 includes \"game/rules/Rules.h\")"
                                   " -> board (game/rules/Rules.h:1 includes \"game/board/Cell.h\")");
}

} // namespace
} // namespace rivulet::layering

// InitGoogleTest takes its own flags out of argv first. The loop stops one short of the end so
// that argv[i + 1] exists; a trailing --source without a folder leaves the root empty, and
// TheTreeIsThere fails.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--source") rivulet::layering::SourceRoot() = argv[i + 1];
    return RUN_ALL_TESTS();
}
