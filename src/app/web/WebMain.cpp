// The game in a browser page. main() only mounts the browser's storage and returns; the
// game starts once the data folder has been read from IndexedDB, and from then on lives on
// the browser's animation frames.
//
// The page's address may ask for a level and for the autoplayer, as the command line does:
//   rivulet.html?level=0_1             opens level 1 of chapter 0 as a tap on its menu
//                                      button would (as --level)
//   rivulet.html?autoplay=1&level=0_1  plays it by its solution and writes the usual result
//                                      line ("Level_0_1 won mode=... stars=...") into the
//                                      page's #result and the console
//   rivulet.html?autoplay=1            a fresh install's first level, played in the game
//                                      proper (the win is saved), with the same line
//   rivulet.html?date=2026-12-24       believe it is that day (the seasons), as --date

#include "app/SceneList.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CalendarDate.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileExchange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/Html5InputBridge.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebFrameLoop.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/FirstRunPlayer.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/LoadingScreen.h"
#include "game/progress/ProgressTransfer.h"
#include "game/scenes/ChapterMenu.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/crash/CrashReporter.h"

#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <memory>
#include <sstream>
#include <string>

namespace rivulet::app {
namespace {

constexpr const char* kContentFolder = "/content";
constexpr const char* kDataFolder = "/data";

// The page's query, as the page was opened ("autoplay=1&level=0_1").
EM_JS(char*, PageQuery, (), { return allocateUTF8(location.search.substring(1)); });

// A line for the page to show (#result for the autoplayer, #status for the rest).
EM_JS(void, ShowInPage, (const char* id, const char* text), {
    const element = document.getElementById(UTF8ToString(id));
    if (element) element.textContent = UTF8ToString(text);
});

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

// The value of `key` in the query, or empty.
std::string QueryValue(const std::string& query, const std::string& key) {
    std::istringstream pairs(query);
    for (std::string pair; std::getline(pairs, pair, '&');) {
        const size_t equals = pair.find('=');
        if (pair.substr(0, equals) == key) return equals == std::string::npos ? "1" : pair.substr(equals + 1);
    }
    return {};
}

// Everything the running game is made of; lives for the page's life.
struct Game {
    engine::World world;
    std::unique_ptr<engine::WebCanvas> canvas;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::Html5InputBridge> bridge;
    std::unique_ptr<engine::AudioDevice> audio;
    std::unique_ptr<engine::WebFrameLoop> loop;
};

Game* g_game = nullptr;

void Fail(const std::string& message) {
    engine::Log::Error(message);
    ShowInPage("status", ("The game cannot start: " + message).c_str());
}

// What the desktop starts before the world and a page cannot have; each says why.
void SayOffInTheBrowser() {
    engine::Log::Info("Reminders: off in the browser (a page cannot post a notification while it is "
                      "closed)");
    game::CrashReporter::Install();
}

// The autoplayer plays one level in the page as a person would watch it, and its report
// line goes into the page.
void StartAutoplayer() {
    game::Autoplayer* player = game::Autoplayer::Create();
    player->levelsToPlay = 1;
    player->LevelPlayed.Subscribe([](const game::AutoplayReport& report) {
        const std::string line = report.Line();
        engine::Log::Info(line);
        ShowInPage("result", line.c_str());
    });
}

// Without a level the page plays a fresh install's first level from the start-up scene,
// as the game's first run opens it; the player starts once that level can be played.
class FirstRunAutoplay final : public engine::Behaviour {
protected:
    void Update() override {
        if (!game::FirstRunLevelPlayable()) return;
        StartAutoplayer();
        engine::Destroy(gameObject);
    }
};

void StartAutoplay(bool levelNamed) {
    if (levelNamed) {
        StartAutoplayer();
        return;
    }
    engine::GameObject* waiter = engine::GameObject::Create("First-run autoplay");
    waiter->GetWorld().DontDestroyOnLoad(waiter);
    waiter->AddComponent<FirstRunAutoplay>();
}

void StartGame(bool storageKept) {
    const std::string query = [] {
        char* text = PageQuery();
        std::string copy = text ? text : "";
        std::free(text);
        return copy;
    }();
    engine::AtomicFile::RemoveStaleTemporaries(engine::DataFolder::Path());
    SayOffInTheBrowser();
    // The settings export and import progress through the page's download and file picker.
    engine::FileExchange::Install(std::make_shared<engine::BrowserStorage::PageFileExchange>());
    // A page always opens in its tab (the browser enters full screen only at the player's
    // click), and its Escape leaves full screen: the kept switch follows what the page is.
    if (game::PlayerSettings::Fullscreen()) game::PlayerSettings::SetFullscreen(false);
    game::PlayerSettings::RememberWindowSwitches();

    auto game = std::make_unique<Game>();
    RegisterScenes(game->world);
    // The menu's cloud-saves button would offer the page's own memory as a synced folder:
    // the row goes without it, and the settings' Progress file row moves progress instead.
    game::ChapterMenu::RegisterButton(game::ChapterMenu::ButtonSlot::CloudSaves, nullptr);
    if (const std::string day = QueryValue(query, "date"); !day.empty()) {
        const auto date = engine::CalendarDate::Parse(day);
        if (!date) return Fail("the date \"" + day + "\" in the page's address is not YYYY-MM-DD");
        engine::LocalDate::SetToday(*date);
    }
    const std::string scene = game::StartupScene::kName;
    bool levelNamed = false;
    if (const std::string level = QueryValue(query, "level"); !level.empty()) {
        const auto parsed = game::ParseLevelArgument(level);
        if (!parsed) return Fail("the level \"" + level + "\" in the page's address is not C_L (like 0_1)");
        if (const auto opened = game::OpenLevel(parsed->first, parsed->second); !opened)
            return Fail(opened.error().message);
        // As a tap on its menu button opens it, through the start-up scene.
        game::StartupScene::OpenAtStart(game::LevelScene::kName, parsed->first, parsed->second);
        levelNamed = true;
    }

    auto canvas = engine::WebCanvas::Open();
    if (!canvas) return Fail(canvas.error().message);
    game->canvas = std::move(canvas).value();
    game->canvas->ShowColour(game::LoadingScreen::kFaderColor);
    auto backend = std::make_unique<engine::gl::GlRenderBackend>(true);
    if (!backend->ShadersValid())
        return Fail("the built-in shaders do not build in this browser (see the console)");
    game->renderer = std::make_unique<engine::RenderSystem>(game->world, std::move(backend));
    game->input = std::make_unique<engine::InputSystem>(game->world);
    game->bridge = std::make_unique<engine::Html5InputBridge>(*game->input);
    game->audio = engine::AudioDevice::OpenDefault();
    game->world.AddSystem(game->audio.get());
    engine::Application::SetFocused(PageHasFocus() != 0);

    game->world.scenes.LoadNow(scene);
    if (QueryValue(query, "autoplay") == "1") StartAutoplay(levelNamed);
    game->loop = std::make_unique<engine::WebFrameLoop>(game->world, *game->canvas, *game->renderer);
    game->loop->Start();
    ShowInPage("status",
               storageKept ? "" : "This browser keeps nothing for this page: progress lasts until it closes");
    g_game = game.release();
}

} // namespace
} // namespace rivulet::app

using namespace rivulet;

extern "C" {

// The saved progress in its JSON form, as the settings' Export downloads it, for the page's
// Module.progressJson(); empty (and the reason in the log) when there is none. The caller
// frees the text.
EMSCRIPTEN_KEEPALIVE char* rivulet_progress_json() {
    std::ostringstream json, problem;
    if (game::ProgressTransfer::Export(json, problem) != 0) {
        engine::Log::Warning(problem.str());
        return strdup("");
    }
    return strdup(json.str().c_str());
}

} // extern "C"

int main() {
    engine::ContentFolder::Set(app::kContentFolder);
    engine::BrowserStorage::Open(app::kDataFolder, [](bool kept) {
        engine::DataFolder::Set(app::kDataFolder);
        app::StartGame(kept);
    });
    return 0;
}
