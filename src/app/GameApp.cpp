#include "app/GameApp.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Screenshot.h"
#include "engine/app/TestScene.h"
#include "engine/app/ToolOverlay.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CalendarDate.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/FirstRunPlayer.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/LoadingScreen.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/ProgressTransfer.h"
#include "game/progress/Tags.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/UIScript.h"
#include "game/services/analytics/AnalyticsConsent.h"
#include "game/services/config/ConfigStore.h"
#include "game/services/crash/CrashReporter.h"
#include "game/services/notifications/DbusNotifier.h"
#include "game/services/notifications/ReminderDelivery.h"
#include "game/services/notifications/ReminderSchedule.h"
#include "game/services/notifications/ReminderTimer.h"
#include "game/widgets/AppIcon.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace rivulet::app {
namespace {

constexpr int DeviceFailure = 1;
constexpr int UsageError = 2;
// After autoplay's last level a player would watch the end-of-level dialog come in, its
// stars one by one, each with its chime; a headless run does the same, so its audio log
// holds the whole level.
constexpr float kLevelEndSeconds = 4.0f;
// The window's own icon: desktops scale it for the task bar and the switcher.
constexpr int kWindowIconSize = 64;

std::string ChosenScene(const CommandLine& commandLine, const engine::World& world) {
    if (!commandLine.scene.empty()) return commandLine.scene;
    if (commandLine.designRoom) return std::string(game::Tags::SCENE_GENERATION_ROOM);
    if (commandLine.level) return game::LevelScene::kName;
    return world.scenes.IsRegistered(game::StartupScene::kName) ? game::StartupScene::kName
                                                                : engine::TestScene::Name;
}

// The menu and the level scene are shown as the game shows them: opened by the start-up
// scene, with its camera, clouds, progress and the rest, a level as if tapped in the menu.
// Returns the scene to load.
std::string ThroughStartup(const std::string& scene, const CommandLine& commandLine) {
    const bool content = scene == game::MenuScene::kName || scene == game::LevelScene::kName;
    if (!content || commandLine.designRoom) return scene;
    const auto [chapter, level] = commandLine.level.value_or(std::pair{0, 0});
    game::StartupScene::OpenAtStart(scene, chapter, level);
    return game::StartupScene::kName;
}

// Keeps a sound device in the world's frame while the game runs, and the audio log on it.
// A window plays through the sound card; headless runs and pictures play silently on the
// game's own clock, so what they start still ends when its clip would.
class AudioInWorld {
public:
    enum class Output { SoundCard, Silent };

    AudioInWorld(engine::World& world, Output output, engine::AudioLog* log)
        : world_(world), device_(output == Output::SoundCard ? engine::AudioDevice::OpenDefault() : Silent()),
          log_(log) {
        world_.AddSystem(device_.get());
        if (log_) log_->Attach(*device_);
    }
    ~AudioInWorld() {
        if (log_) log_->Detach();
        world_.RemoveSystem(device_.get());
    }
    AudioInWorld(const AudioInWorld&) = delete;
    AudioInWorld& operator=(const AudioInWorld&) = delete;

private:
    static std::unique_ptr<engine::AudioDevice> Silent() {
        return std::make_unique<engine::AudioDevice>(
            std::make_unique<engine::RecordingAudioBackend>(engine::RecordingAudioBackend::KeepCalls::No));
    }

    engine::World& world_;
    std::unique_ptr<engine::AudioDevice> device_;
    engine::AudioLog* log_;
};

// One game per data folder: a second one on the same folder would race the first's saves.
// Holding the folder, the temporaries that killed runs left in it (and in the game's own
// folders inside it) are removed before anything is written.
engine::Result<std::unique_ptr<engine::DataFolderLock>> ClaimDataFolder() {
    const std::filesystem::path& folder = engine::DataFolder::Path();
    auto lock = engine::DataFolderLock::Acquire(folder, "rivulet (pid " + std::to_string(::getpid()) + ")");
    if (!lock)
        return engine::Error{lock.error().message +
                             "; quit that game first, or give this one another --data-dir"};
    engine::AtomicFile::RemoveStaleTemporaries(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (std::filesystem::is_directory(std::filesystem::symlink_status(entry.path(), error)))
            engine::AtomicFile::RemoveStaleTemporaries(entry.path());
    return lock;
}

// The last win's upload is still in the saved-games service's hands when the loop ends;
// without this wait the cloud copy would lag the save by that win.
void FlushCloudCopy() {
    constexpr std::chrono::seconds kLongestWait{3};
    if (game::PlayGamesScript* cloud = game::PlayGamesScript::Instance())
        cloud->FlushBeforeExit(kLongestWait);
}

int Fail(int code, const std::string& message) {
    std::cerr << "rivulet: " << message << "\n";
    return code;
}

// The game cannot start without its content; say where it was looked for.
std::optional<std::string> ContentProblem() {
    const std::filesystem::path folder = engine::ContentFolder::Path();
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder / "resources", error)) return std::nullopt;
    std::string message = "the game's content was not found; looked in:";
    for (const std::filesystem::path& candidate : engine::ContentFolder::Candidates())
        message += "\n  " + candidate.string();
    return message + "\nname the folder with --content-dir DIR";
}

int RunScreenshot(engine::World& world, const CommandLine& commandLine, const std::string& scene,
                  engine::AudioLog* log) {
    AudioInWorld audio(world, AudioInWorld::Output::Silent, log);
    engine::ScreenshotOptions options;
    options.scene = scene;
    options.size = commandLine.size;
    options.frames = commandLine.frames.value_or(1);
    options.toolOverlay = commandLine.designRoom;
    const auto written = engine::TakeScreenshot(world, options, *commandLine.screenshot);
    if (!written) return Fail(DeviceFailure, written.error().message);
    engine::Log::Info("Screenshot written to " + commandLine.screenshot->string());
    return 0;
}

int RunHeadless(engine::World& world, const CommandLine& commandLine, const std::string& scene,
                engine::AudioLog* log) {
    engine::HeadlessRunner runner(world, 1.0f / static_cast<float>(commandLine.fps));
    // Taps reach the game through the input system headless too (the autoplayer's way).
    engine::InputSystem input(world);
    AudioInWorld audio(world, AudioInWorld::Output::Silent, log);
    if (commandLine.autoplay) {
        // The report lines are the output; the log stays on standard error.
        int result = 0;
        const game::AutoplayWay way = commandLine.byKeys    ? game::AutoplayWay::Keys
                                      : commandLine.byHints ? game::AutoplayWay::Hints
                                                            : game::AutoplayWay::Solution;
        if (!commandLine.level) {
            result = game::AutoplayFirstRun(runner, std::cout, way);
        } else {
            world.scenes.LoadNow(scene);
            result = game::RunAutoplay(runner, std::cout, 1, way, commandLine.think);
        }
        runner.Step(static_cast<int>(kLevelEndSeconds / runner.FrameSeconds()));
        return result;
    }
    world.scenes.LoadNow(scene);
    const int frames = commandLine.frames.value_or(0);
    for (int frame = 0; (frames <= 0 || frame < frames) && !engine::Application::QuitRequested(); ++frame)
        runner.Step();
    return 0;
}

int RunWindow(engine::World& world, const CommandLine& commandLine, const std::string& scene,
              engine::AudioLog* log) {
    engine::WindowOptions options;
    options.size = commandLine.size;
    // The player's choice from the settings (or the last F11), remembered from here on.
    options.fullscreen = game::PlayerSettings::Fullscreen();
    game::PlayerSettings::RememberWindowSwitches();
    auto window = engine::Window::Open(options);
    // One line, so a player who reads only the last line still learns what to run instead.
    if (!window)
        return Fail(DeviceFailure, window.error().message +
                                       "; to play without a window run rivulet --headless (a picture: "
                                       "--screenshot FILE.png)");
    // The scenes open behind the fader; its colour shows while they are built.
    window.value()->ShowColour(game::LoadingScreen::kFaderColor);
    window.value()->SetIcon(game::AppIcon::Draw(kWindowIconSize).ToImage());
    auto backend = std::make_unique<engine::gl::GlRenderBackend>(
        true, engine::gl::GlRenderBackend::AutomaticSamples, window.value()->KeepsBackBuffer());
    if (!backend->ShadersValid())
        return Fail(DeviceFailure, "the built-in shaders do not build (see the log)");
    engine::RenderSystem renderer(world, std::move(backend));
    engine::InputSystem input(world);
    engine::SdlInputBridge bridge(input);
    AudioInWorld audio(world, AudioInWorld::Output::SoundCard, log);
    engine::Application::SetFocused(window.value()->HasInputFocus());
    // The design room's panel draws over its window; ordinary play has no tool overlay.
    std::unique_ptr<engine::ToolOverlay> tools;
    if (commandLine.designRoom) {
        auto opened = engine::ToolOverlay::Open(*window.value());
        if (!opened) return Fail(DeviceFailure, opened.error().message);
        tools = std::move(opened).value();
    }
    world.scenes.LoadNow(scene);
    engine::FrameLoop loop(world, *window.value(), renderer);
    loop.SetEventHook([&bridge, &tools](const SDL_Event& event) {
        // A click or key on the panel is the panel's alone.
        if (tools && tools->Handle(event)) return;
        bridge.Handle(event);
    });
    if (tools) loop.SetOverlay([&tools] { tools->Draw(); });
    loop.Run(commandLine.frames.value_or(0));
    return 0;
}

// The timer runs this game for this data folder, both by absolute paths.
game::ReminderTimer::Setup TimerSetup() {
    return game::ReminderTimer::ForThisGame();
}

// Posts what is due unless the game is running on this folder: its player is here, and the
// game takes the schedule in hand at its next language change anyway.
int DeliverReminders(const CommandLine& commandLine) {
    const auto lock =
        engine::DataFolderLock::Acquire(engine::DataFolder::Path(), "rivulet --deliver-reminders");
    if (!lock) {
        std::cout << "The game is running; the reminders wait.\n";
        return 0;
    }
    auto notifier = game::DbusNotifier::Connect();
    if (!notifier) return Fail(DeviceFailure, "reminders cannot be posted: " + notifier.error().message);
    const auto now = commandLine.now.value_or(std::chrono::system_clock::now());
    const auto report =
        game::ReminderDelivery::Deliver(game::ReminderSchedule::DefaultPath(), *notifier.value(), now);
    std::cout << "Reminders: " << report.posted << " posted, " << report.due - report.posted
              << " due waiting for the day, " << report.waiting << " to come, " << report.closed
              << " taken down\n";
    return 0;
}

} // namespace

int RunGame(const CommandLine& commandLine) {
    if (commandLine.dataDir) engine::DataFolder::Set(*commandLine.dataDir);
    if (commandLine.contentDir) engine::ContentFolder::Set(*commandLine.contentDir);
    // Progress transfer touches nothing but the saved progress: no world, no window.
    if (commandLine.exportProgress) return game::ProgressTransfer::Export(std::cout, std::cerr);
    if (commandLine.importProgress)
        return game::ProgressTransfer::Import(*commandLine.importProgress, std::cout);

    if (commandLine.deliverReminders) return DeliverReminders(commandLine);

    if (const auto problem = ContentProblem()) return Fail(DeviceFailure, *problem);
    const auto dataFolder = ClaimDataFolder();
    if (!dataFolder) return Fail(DeviceFailure, dataFolder.error().message);
    if (commandLine.configUrl) game::ConfigStore::SetUrlOverride(*commandLine.configUrl);
    if (commandLine.analytics) game::AnalyticsConsent::Set(*commandLine.analytics);
    if (commandLine.reminders) {
        const auto chosen = game::ReminderTimer::Choose(*commandLine.reminders, TimerSetup());
        if (!chosen) return Fail(DeviceFailure, "reminders: " + chosen.error().message);
        std::cout << chosen.value() << "\n";
    } else {
        game::ReminderTimer::Refresh(TimerSetup());
    }
    if (commandLine.date) engine::LocalDate::SetToday(*commandLine.date);
    game::UIScript::SetWanted(commandLine.statusLine);
    game::CrashReporter::AnnounceNewReports();
    if (!game::CrashReporter::Install())
        engine::Log::Warning("Crash reports cannot be kept: " +
                             game::CrashReporter::DefaultFolder().string());

    engine::World world;
    RegisterScenes(world);
    const std::string scene = ChosenScene(commandLine, world);
    if (!world.scenes.IsRegistered(scene)) return Fail(UsageError, "no scene named \"" + scene + "\"");
    if (commandLine.level) {
        const auto [chapter, level] = *commandLine.level;
        const auto opened = game::OpenLevel(chapter, level);
        if (!opened) return Fail(UsageError, opened.error().message);
    }
    const std::string loaded = ThroughStartup(scene, commandLine);

    std::unique_ptr<engine::AudioLog> log;
    if (commandLine.audioLog) {
        auto opened = engine::AudioLog::Open(*commandLine.audioLog);
        if (!opened) return Fail(DeviceFailure, opened.error().message);
        log = std::move(opened).value();
    }

    if (commandLine.screenshot) return RunScreenshot(world, commandLine, loaded, log.get());
    const int code = commandLine.headless ? RunHeadless(world, commandLine, loaded, log.get())
                                          : RunWindow(world, commandLine, loaded, log.get());
    FlushCloudCopy();
    return code;
}

} // namespace rivulet::app
