// The crash reporter: a child process that faults leaves a readable report (version,
// signal, annotations, a backtrace naming our code) and its saved progress untouched; the
// next start announces it once. And the annotations follow scene loads and the focus.
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/app/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "game/services/CrashReportMetadata.h"
#include "game/services/crash/CrashReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::HasSubstr;

namespace rivulet::testing {

// Outside any anonymous namespace, so that the backtrace can name it.
[[gnu::noinline]] int FaultInGameCode() {
    volatile int after = 0;
    std::raise(SIGSEGV);
    // Work after the call keeps this frame on the stack (no tail call).
    after = after + 1;
    return after;
}

} // namespace rivulet::testing

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// The signal ends the child as it would have without the reporter. Under the address
// sanitizer the reporter hands it on to the sanitizer's own handler, which prints its
// diagnosis and then aborts (or exits with an error).
void ExpectEndedByTheFault(int status) {
    if (kUnderSanitizer) {
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 4))
            << "status " << status;
        return;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

std::optional<std::string> OnlyReport(const std::filesystem::path& folder) {
    std::optional<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("crash-", 0) == 0) {
            if (found) return std::nullopt;
            found = engine::AtomicFile::Read(entry.path());
        }
    return found;
}

TEST(CrashReportTest, AFaultingChildLeavesAReadableReportAndItsSaveAsItWas) {
    rivulet::testing::TestWorld install;
    ASSERT_TRUE(
        SaveGameSystem::SaveGame(Saves{ChaptersList{{{LevelStateEnum::TwoStars}, ""}}}, Tags::SAVE_NAME));
    const std::filesystem::path save = SaveGameSystem::GetSavePath(Tags::SAVE_NAME);
    const std::optional<std::string> saved = engine::AtomicFile::Read(save);
    ASSERT_TRUE(saved);
    const std::filesystem::path folder = CrashReporter::DefaultFolder();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!CrashReporter::Install(folder)) _exit(3);
        CrashReporter::SetAnnotation(CrashReportMetadata::kScene, "LevelScene");
        CrashReporter::SetAnnotation(CrashReportMetadata::kLevel, "3");
        CrashReporter::SetAnnotation(CrashReportMetadata::kChapter, "1");
        CrashReporter::SetAnnotation(CrashReportMetadata::kFocus, "True");
        rivulet::testing::FaultInGameCode();
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ExpectEndedByTheFault(status);

    engine::LogCapture log;
    const auto announced = CrashReporter::AnnounceNewReports(folder);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(log.Contains("the report is " + announced[0].string()));
    const std::optional<std::string> report = OnlyReport(folder);
    ASSERT_TRUE(report);
    EXPECT_THAT(*report, HasSubstr("version: " RIVULET_VERSION));
    EXPECT_THAT(*report, HasSubstr("signal: 11 (SIGSEGV)"));
    // Annotations are the process's: an earlier test may have set others first.
    for (const char* line :
         {"  scene: LevelScene\n", "  level: 3\n", "  chapter: 1\n", "  application_has_focus: True\n"})
        EXPECT_THAT(*report, HasSubstr(line));
    EXPECT_THAT(*report, HasSubstr("rivulet::testing::FaultInGameCode()"));
    EXPECT_EQ(engine::AtomicFile::Read(save), saved);

    EXPECT_TRUE(CrashReporter::AnnounceNewReports(folder).empty()) << "a report is announced once";
}

TEST(CrashReportTest, AnnotationsFollowSceneLoadsAndTheFocus) {
    rivulet::testing::TestWorld install;
    rivulet::testing::GameRun game;
    engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
    game.Boot();
    ASSERT_TRUE(game.RunUntilSettled(std::string(Tags::SCENE_MENU)));
    EXPECT_EQ(CrashReporter::Annotation("scene"), "Menu");
    EXPECT_EQ(CrashReporter::Annotation("chapter"), "0");
    EXPECT_EQ(CrashReporter::Annotation("google_play_games_supported"), "True");

    LevelLoader::Instance()->StartLevel(nullptr, 0, 2);
    ASSERT_TRUE(game.RunUntilSwitchedTo(std::string(Tags::SCENE_GAME)));
    EXPECT_EQ(CrashReporter::Annotation("scene"), "LevelScene");
    EXPECT_EQ(CrashReporter::Annotation("level"), "2");

    engine::Application::SetFocused(false);
    EXPECT_EQ(CrashReporter::Annotation("application_has_focus"), "False");
    engine::Application::SetFocused(true);
    EXPECT_EQ(CrashReporter::Annotation("application_has_focus"), "True");
}

} // namespace
