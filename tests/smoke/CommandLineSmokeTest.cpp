#include "RunRivulet.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rivulet::smoke {
namespace {

// The content the build tree's game reads, found the way the game finds it.
std::filesystem::path Content() {
    return engine::Resources::Root().parent_path();
}

struct CommandCase {
    std::string arguments;
    int exitCode;
    std::string said; // a part of what it must print
};

TEST(CommandLine, AnswersGoodAndOddArguments) {
    TemporaryFolder data("rivulet-cli");
    // The test scene keeps these runs about the command line, not the game's scenes.
    const std::string dataDir = " --scene test --data-dir " + data.Path().string();
    const CommandCase cases[] = {
        {"--help", 0, "--screenshot"},
        {"--version", 0, "rivulet 0.1.0"},
        {"--headless --frames 5" + dataDir, 0, ""},
        {"--headless --frames -3" + dataDir, 2, "--frames"},
        {"--headless --frames 0" + dataDir, 2, "--frames"},
        {"--headless --frames many" + dataDir, 2, "--frames"},
        {"--headless --frames 2 --size 0x9" + dataDir, 2, "--size"},
        {"--headless --frames 2 --size 640by480" + dataDir, 2, "--size"},
        {"--headless --frames 2 --scene nowhere --data-dir " + data.Path().string(), 2, "nowhere"},
        {"--screenshot picture.txt" + dataDir, 2, ".png"},
        {"--screenshot /no/such/folder/picture.png" + dataDir, 2, "/no/such/folder"},
        {"--headless --screenshot x.png" + dataDir, 2, "excludes"},
        {"--headless --by-hints --level 0_0" + dataDir, 2, "--by-hints requires --autoplay"},
        {"--headless --think 2 --level 0_0" + dataDir, 2, "--think requires --autoplay"},
        {"--headless --autoplay --think -1 --level 0_0" + dataDir, 2, "--think"},
        {"--fps 30 --frames 2" + dataDir, 2, "--fps requires --headless"},
        {"--headless --fps 5 --frames 2" + dataDir, 2, "--fps"},
        {"--headless --fps 30 --frames 2" + dataDir, 0, ""},
        {"--design-room --headless --frames 30" + dataDir, 0, ""},
        {"--design-room --headless --autoplay" + dataDir, 2, "excludes"},
        {"--bogus", 2, "--bogus"},
        {"--reminders maybe" + dataDir, 2, "--reminders"},
        {"--now 2027-03-01T10:00" + dataDir, 2, "--now requires --deliver-reminders"},
        {"--deliver-reminders --now 2027-02-30T10:00" + dataDir, 2, "YYYY-MM-DDTHH:MM"},
        {"--deliver-reminders --now 2027-03-01T24:00" + dataDir, 2, "YYYY-MM-DDTHH:MM"},
        {"--deliver-reminders --headless --autoplay" + dataDir, 2, "excludes"},
        {"--headless --frames 2 --content-dir /no/such/content" + dataDir, 2, "/no/such/content"},
        {"--headless --frames 2 --content-dir " + data.Path().string() + dataDir, 2, "resources"},
        {"--headless --frames 2 --content-dir " + Content().string() + dataDir, 0, ""},
        {"--headless --frames 2 --date 2026-12-24" + dataDir, 0, ""},
        {"--headless --frames 2 --date 2026-02-30" + dataDir, 2, "--date"},
        {"--headless --frames 2 --date 24.12.2026" + dataDir, 2, "YYYY-MM-DD"},
    };
    for (const CommandCase& c : cases) {
        const RunResult run = RunRivulet(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << "rivulet " << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << "rivulet " << c.arguments << "\n"
                                                              << run.output;
    }
}

// A level played from the command line counts as a level played in the game: its win is
// in the progress afterwards.
TEST(CommandLine, ALevelPlayedFromTheCommandLineIsRecorded) {
    TemporaryFolder data("rivulet-cli-played");
    const std::string dataDir = " --data-dir " + data.Path().string();
    const RunResult played = RunRivulet("--headless --autoplay --level 0_0" + dataDir);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ASSERT_NE(played.output.find("Level_0_0 won"), std::string::npos) << played.output;
    const RunResult progress = RunRivulet("--export-progress" + dataDir);
    EXPECT_NE(progress.output.find(R"("LevelsState":[0,-1])"), std::string::npos) << progress.output;
}

// Started where there is no display, the game says so in one line, with what was named for
// one, and stops instead of running unseen.
TEST(CommandLine, WithoutADisplayTheGameSaysSoAndPointsAtHeadless) {
    TemporaryFolder data("rivulet-no-display");
    struct Case {
        std::string environment;
        std::string why;
    };
    const Case cases[] = {
        {"-u DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"DISPLAY=:4711", "DISPLAY=:4711 could not be reached"}, // no server there
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.environment + " " +
                                             std::string(RIVULET_EXECUTABLE),
                                         "--frames 30 --data-dir " + data.Path().string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The game's own line says both what is wrong and what to run instead.
        std::string said;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("rivulet: ")) said = line;
        EXPECT_NE(said.find("no display"), std::string::npos) << run.output;
        EXPECT_NE(said.find(c.why), std::string::npos) << run.output;
        EXPECT_NE(said.find("--headless"), std::string::npos) << run.output;
    }
}

// The environment's day is read like the option's, and a bad one is refused by its name.
TEST(CommandLine, ReadsTheDayFromTheEnvironmentToo) {
    TemporaryFolder data("rivulet-cli-date");
    const std::string arguments = "--headless --frames 2 --scene test --data-dir " + data.Path().string();
    const RunResult good =
        RunProgram("RIVULET_DATE=2026-10-31 " + std::string(RIVULET_EXECUTABLE), arguments);
    EXPECT_EQ(good.exitCode, 0) << good.output;
    const RunResult bad = RunProgram("RIVULET_DATE=2026-13-01 " + std::string(RIVULET_EXECUTABLE), arguments);
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("RIVULET_DATE"), std::string::npos) << bad.output;
    // The option wins over the environment.
    const RunResult option = RunProgram("RIVULET_DATE=nonsense " + std::string(RIVULET_EXECUTABLE),
                                        arguments + " --date 2026-06-01");
    EXPECT_EQ(option.exitCode, 0) << option.output;
}

} // namespace
} // namespace rivulet::smoke
