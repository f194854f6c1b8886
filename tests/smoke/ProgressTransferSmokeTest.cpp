// A player's progress carried between two data folders by the real executable:
// import into one, export from it, import that into the other, and export it again.
#include "RunRivulet.h"

#include <fstream>
#include <gtest/gtest.h>

namespace rivulet::smoke {
namespace {

// The two negative kinds of entry stand at the end, and the last check of the round trip looks
// only at the leading 3 and 2.
constexpr const char* kProgress = R"({"Items":[{"LevelsState":[3,2,-1,-2,-2],"name":""}]})";

TEST(ProgressTransferSmokeTest, ProgressTravelsBetweenTwoDataFolders) {
    TemporaryFolder first("rivulet-transfer-a");
    TemporaryFolder second("rivulet-transfer-b");
    const auto file = first.Path() / "progress.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // executable opens the file.
    std::ofstream(file) << kProgress;

    const RunResult imported =
        RunRivulet("--data-dir " + first.Path().string() + " --import-progress " + file.string());
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    const RunResult exported = RunRivulet("--data-dir " + first.Path().string() + " --export-progress");
    ASSERT_EQ(exported.exitCode, 0) << exported.output;

    const auto carried = second.Path() / "carried.json";
    // The output holds standard error as well as standard output, so a stray message from the
    // export would land in this file and be offered to the second import.
    std::ofstream(carried) << exported.output;
    const RunResult importedAgain =
        RunRivulet("--data-dir " + second.Path().string() + " --import-progress " + carried.string());
    ASSERT_EQ(importedAgain.exitCode, 0) << importedAgain.output;
    const RunResult exportedAgain = RunRivulet("--data-dir " + second.Path().string() + " --export-progress");
    ASSERT_EQ(exportedAgain.exitCode, 0);
    // Both exports are compared whole, so a difference in formatting fails as well as a lost
    // level.
    EXPECT_EQ(exportedAgain.output, exported.output);
    EXPECT_NE(exported.output.find("\"LevelsState\":[3,2,"), std::string::npos) << exported.output;
}

TEST(ProgressTransferSmokeTest, AFileThatIsNotProgressIsRefusedAndChangesNothing) {
    TemporaryFolder folder("rivulet-transfer-bad");
    const auto file = folder.Path() / "bad.json";
    std::ofstream(file) << R"({"Items":[{"LevelsState":[7],"name":""}]})";
    const RunResult imported =
        RunRivulet("--data-dir " + folder.Path().string() + " --import-progress " + file.string());
    EXPECT_NE(imported.exitCode, 0) << imported.output;
    const RunResult exported = RunRivulet("--data-dir " + folder.Path().string() + " --export-progress");
    // An export that fails here shows that the refused import left no progress behind in the
    // folder.
    EXPECT_NE(exported.exitCode, 0) << "nothing was there to export: " << exported.output;
}

} // namespace
} // namespace rivulet::smoke
