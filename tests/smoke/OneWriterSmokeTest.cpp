// One writer per data folder, with the real executable: while a game runs on a folder, a
// second game and an import on the same folder are refused with a message naming the
// running game, and the running game's progress is left as it is. Once it has gone (even
// killed), both work again.
#include "RunRivulet.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace rivulet::smoke {
namespace {

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OneWriter, ASecondGameAndAnImportAreRefusedWhileAGameHoldsTheFolder) {
    TemporaryFolder data("rivulet-one-writer");
    const std::filesystem::path offered = data.Path() / "offered.json";
    std::ofstream(offered) << R"({"Items":[{"LevelsState":[3,3,-1],"name":""}]})";
    const std::filesystem::path folder = data.Path() / "data";

    const std::string executable = RIVULET_EXECUTABLE;
    const std::string folderText = folder.string();
    const char* argv[] = {executable.c_str(), "--headless",       "--scene", "test",
                          "--data-dir",       folderText.c_str(), nullptr};
    pid_t game = 0;
    ASSERT_EQ(::posix_spawn(&game, executable.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
    const std::string holder = "rivulet (pid " + std::to_string(game) + ")";
    for (int wait = 0; wait < 200 && Text(folder / "rivulet.lock") != holder + "\n"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ(Text(folder / "rivulet.lock"), holder + "\n") << "the game took the folder";

    const RunResult second = RunRivulet("--headless --frames 2 --scene test --data-dir " + folderText);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("the data folder " + folderText + " is in use by " + holder),
              std::string::npos)
        << second.output;
    const RunResult import =
        RunRivulet("--data-dir " + folderText + " --import-progress " + offered.string());
    EXPECT_EQ(import.exitCode, 3);
    EXPECT_NE(import.output.find("Not imported: the data folder " + folderText + " is in use by " + holder),
              std::string::npos)
        << import.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "arcway_save.sav"))
        << "nothing was written behind the game";

    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    const RunResult after = RunRivulet("--data-dir " + folderText + " --import-progress " + offered.string());
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_NE(after.output.find("Imported the progress"), std::string::npos) << after.output;
}

} // namespace
} // namespace rivulet::smoke
