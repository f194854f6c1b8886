#include "RunRivulet.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <system_error>

namespace rivulet::smoke {
namespace {

// The game away from its build tree, laid out as installing lays it out: <prefix>/bin holds
// the executable, and its content is looked for in <prefix>/share/rivulet/content only.
TEST(InstalledLayout, FindsTheContentBesideTheExecutableAndNamesWhereItLookedWithout) {
    TemporaryFolder prefix("rivulet-prefix");
    TemporaryFolder data("rivulet-prefix-data");
    const std::filesystem::path executable = prefix.Path() / "bin" / "rivulet";
    std::filesystem::create_directories(executable.parent_path());
    std::error_code linked;
    std::filesystem::create_hard_link(RIVULET_EXECUTABLE, executable, linked);
    if (linked) std::filesystem::copy_file(RIVULET_EXECUTABLE, executable);
    const std::filesystem::path content = prefix.Path() / "share" / "rivulet" / "content";
    // Nothing named by hand or by the environment: the layout alone decides.
    const std::string program = "env -u RIVULET_CONTENT " + executable.string();
    const std::string options = " --headless --data-dir " + data.Path().string();

    const RunResult without = RunProgram(program, "--frames 1" + options);
    EXPECT_EQ(without.exitCode, 1) << without.output;
    EXPECT_NE(without.output.find("content was not found"), std::string::npos) << without.output;
    EXPECT_NE(without.output.find(content.string()), std::string::npos) << without.output;

    std::filesystem::create_directories(content.parent_path());
    std::filesystem::create_directory_symlink(engine::Resources::Root().parent_path(), content);
    const RunResult played = RunProgram(program, "--autoplay --level 0_0" + options);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Level_0_0 won "), std::string::npos) << played.output;
}

} // namespace
} // namespace rivulet::smoke
