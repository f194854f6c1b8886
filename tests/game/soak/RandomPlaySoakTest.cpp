// A seeded soak of random play over every shipped level, through the real start-up, menu
// and level scenes and the real pointer path: random taps on pieces, the undo button, the
// back button, solving by the solution (the autoplayer's taps), the end-of-level dialog's
// restart, continue and menu, and the menu's way into each level in turn. After every
// frame the counters are checked, and after every action the rest:
// - no counter below zero (running fills, running waterfalls, water budget, undos);
// - every waterfall turned on is matched by one turned off: the balance never goes below
//   zero, and once the water has settled it equals the exits spilling;
// - settled water is the pure model's: the same pieces hold water, the same number spill;
// - no progress is lost: nothing reached is ever unreached, and the save file holds what
//   the game holds whenever the menu is reached.
//
// RIVULET_SOAK_ACTIONS and RIVULET_SOAK_SEED (default 1) choose the run: 10 000 actions by
// default, 1 000 in the sanitizer build (where a frame costs ten times as much; it is there
// for memory faults on every path, the plain build for the long run); `./dev soak` runs
// 100 000.

#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiButton.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/AbstractCell.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/core/LevelBoard.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/hud/UndoControl.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/puzzle/Flow.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/water/ConnectionManager.h"
#include "game/widgets/BackButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

namespace rivulet::game {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultActions = 1000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kDefaultActions = 1000;
#else
constexpr long kDefaultActions = 10000;
#endif
#else
constexpr long kDefaultActions = 10000;
#endif

long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The progress as far as it reaches: the length of each chapter's states.
std::vector<size_t> Reach(const std::optional<ChaptersList>& chapters) {
    std::vector<size_t> reach;
    if (chapters)
        for (const LevelsData& chapter : *chapters)
            reach.push_back(chapter.LevelsState.size());
    return reach;
}

class Soak {
public:
    explicit Soak(uint64_t seed) : random_(seed) {
        engine::Screen::SetSize({1280, 720});
        StartupScene::Register(install_.world.scenes);
        MenuScene::Register(install_.world.scenes);
        RegisterGameScenes(install_.world);
    }

    // Every level opened, so that the menu's way reaches each one; a returning player.
    void Boot() {
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        install_.LoadScene(StartupScene::kName);
        Step(2);
        LevelLoader* loader = LevelLoader::Instance();
        ASSERT_TRUE(loader);
        ChaptersList all;
        for (size_t chapter = 0; chapter < loader->chaptersAsset.Chapters.size(); ++chapter) {
            all.push_back({std::vector<LevelStateEnum>(
                               static_cast<size_t>(loader->chaptersAsset.Chapters[chapter].levelsCount),
                               LevelStateEnum::Passed),
                           ""});
            for (int level = 0; level < loader->chaptersAsset.Chapters[chapter].levelsCount; ++level)
                levels_.push_back({static_cast<int>(chapter), level});
        }
        ASSERT_FALSE(levels_.empty()) << "no shipped level to play";
        all.push_back({{LevelStateEnum::Open}, ""});
        SaveManager::Instance()->SetChaptersData(all);
        SaveManager::Instance()->SaveGame();
        reach_ = Reach(all);
        ASSERT_TRUE(RunUntil([&] { return Settled(Tags::SCENE_MENU); }, 2400));
    }

    void Run(long actions) {
        for (long action = 0; action < actions && !::testing::Test::HasFailure(); ++action) {
            Act();
            CheckAfterAction(action);
        }
    }

    size_t LevelsPlayed() const { return played_.size(); }
    size_t LevelCount() const { return levels_.size(); }
    long Settles() const { return settles_; }
    long Wins() const { return wins_; }

private:
    // ---- stepping, with the counters checked every frame ----

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            install_.Step();
            CheckCounters();
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    bool Settled(std::string_view scene) const {
        const engine::Scene* active = install_.world.scenes.ActiveScene();
        const SceneController* controller = SceneController::Instance();
        return active && active->Name() == scene && controller && !controller->isFading();
    }

    void CheckCounters() {
        ConnectionManager* network = ConnectionManager::Instance();
        if (network != network_) Watch(network);
        if (network) {
            ASSERT_GE(network->waterAnimsCounter, 0) << "running fills";
        }
        const GameManager* session = GameManager::Instance();
        if (const GameModeManager* rules = session ? session->gameModeManager() : nullptr) {
            ASSERT_GE(rules->waterMultiplier, 0) << "running waterfalls";
            ASSERT_GE(rules->WaterCountdown, 0) << "water budget";
            ASSERT_GE(rules->undoCounter, 0) << "undos";
        }
        ASSERT_GE(fallsOn_ - fallsOff_, 0) << "a waterfall was turned off that was never on";
    }

    // Each level scene has its own network; its waterfalls are counted from its start.
    void Watch(ConnectionManager* network) {
        network_ = network;
        fallsOn_ = fallsOff_ = 0;
        if (!network) return;
        network->WaterFallTurnedOnEvent.Subscribe([this] { ++fallsOn_; });
        network->WaterFallTurnOffEvent.Subscribe([this] { ++fallsOff_; });
    }

    // ---- the pointer ----

    void Click(glm::vec2 pixel) {
        input_.MouseMoved(pixel);
        input_.MouseButton(true, pixel);
        Step();
        input_.MouseButton(false, pixel);
        Step();
    }
    bool Click(const engine::UiButton* button) {
        if (!button || !button->IsInteractable()) return false;
        const engine::Canvas* canvas = button->GetComponentInParent<engine::Canvas>();
        if (!canvas) return false;
        const engine::CanvasLayout layout(*canvas, glm::vec2(engine::Screen::Size()));
        const engine::CanvasElement* element = layout.Find(button->gameObject);
        if (!element) return false;
        Click((element->pixels.min + element->pixels.max) * 0.5f);
        return true;
    }
    const engine::UiButton* ButtonNamed(std::string_view name) const {
        for (const engine::UiButton* button : install_.world.FindObjectsOfType<engine::UiButton>())
            if (button->Name() == name && button->IsInteractable()) return button;
        return nullptr;
    }

    // ---- the actions ----

    void Act() {
        if (Settled(Tags::SCENE_MENU)) return OpenNextLevel();
        const GameManager* session = GameManager::Instance();
        if (!Settled(Tags::SCENE_GAME) || !session || !session->gameRunning()) {
            // A switch, a fade or the end of a level under way; the game must come out of it.
            ASSERT_LT(++waits_, 600) << "stuck: scene " << ActiveSceneName() << ", session "
                                     << (session != nullptr) << ", fading "
                                     << SceneController::Instance()->isFading() << ", level "
                                     << LevelLoader::Instance()->CurrentChapterNum() << "_"
                                     << LevelLoader::Instance()->LevelNumber() << ", buttons:" << Buttons();
            if (Settled(Tags::SCENE_GAME) && session) return ChooseOnTheDialog();
            Step(10);
            return;
        }
        waits_ = 0;
        // Each visit lasts a few dozen actions, so that every level comes round.
        if (--visitActionsLeft_ <= 0) return (void)Click(BackButtonOfLevel());
        const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
        if (roll < 78) return TapAPiece();
        if (roll < 88) return (void)Click(UndoButton());
        if (roll < 95) return SettleAndCompare();
        if (roll < 98) return Solve();
        Click(BackButtonOfLevel());
    }

    std::string Buttons() const {
        std::string names;
        for (const engine::UiButton* button : install_.world.FindObjectsOfType<engine::UiButton>())
            names += " " + button->Name() + (button->IsInteractable() ? "" : "(off)");
        return names;
    }

    std::string ActiveSceneName() const {
        const engine::Scene* active = install_.world.scenes.ActiveScene();
        return active ? active->Name() : "none";
    }

    void OpenNextLevel() {
        waits_ = 0;
        CheckSaveMatchesProgress();
        const auto [chapter, level] = levels_[next_++ % levels_.size()];
        played_.insert({chapter, level});
        visitActionsLeft_ = std::uniform_int_distribution<int>(10, 60)(random_);
        LevelLoader::Instance()->StartLevel(nullptr, chapter, level);
        ASSERT_TRUE(RunUntil([&] { return Settled(Tags::SCENE_GAME) && GameManager::Instance(); }, 2400))
            << "level " << chapter << "_" << level << " did not open";
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->gameRunning(); }, 2400))
            << "level " << chapter << "_" << level << " never became playable";
    }

    void TapAPiece() {
        std::vector<const AbstractShape*> pieces;
        for (const auto& cell : BoardManager::Instance()->boardCellList)
            if (cell)
                if (const auto* piece = cell->GetComponentInChildren<AbstractShape>())
                    pieces.push_back(piece);
        if (pieces.empty()) return Step();
        const AbstractShape* piece =
            pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random_)];
        const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(piece->transform->Position());
        Click({at.x, at.y});
        Step(std::uniform_int_distribution<int>(0, 30)(random_)); // sometimes mid-turn, sometimes after
    }

    const engine::UiButton* UndoButton() const {
        const UndoControl* undo = install_.world.FindObjectOfType<UndoControl>();
        return undo ? undo->button.get() : nullptr;
    }
    const engine::UiButton* BackButtonOfLevel() const {
        const BackButton* back = install_.world.FindObjectOfType<BackButton>();
        return back ? back->button.get() : nullptr;
    }

    // The autoplayer may give up on a board that random turns left mid-way; only its wins
    // count, and it gets the time a level takes.
    void Solve() {
        Autoplayer* player = Autoplayer::Create();
        RunUntil([&] { return player->Done() || !player->Failure().empty(); }, 60 * 30);
        if (!player->reports.empty() && player->reports.back().won) ++wins_;
        engine::DestroyImmediate(player->gameObject);
    }

    void ChooseOnTheDialog() {
        // An advertisement's card may stand over the dialog; the player closes it first.
        if (Click(ButtonNamed("Close"))) return Step(10);
        const char* choices[] = {"Restart", "Continue", "Menu"};
        const char* choice = choices[std::uniform_int_distribution<int>(0, 2)(random_)];
        if (Click(ButtonNamed(choice))) return Step(30);
        Step(10); // the dialog is still coming in
    }

    // ---- the checks ----

    void CheckAfterAction(long action) {
        const std::vector<size_t> reach = Reach(SaveManager::Instance()->ChaptersData());
        ASSERT_GE(reach.size(), reach_.size()) << "action " << action << ": a chapter was lost";
        for (size_t chapter = 0; chapter < reach_.size(); ++chapter)
            ASSERT_GE(reach[chapter], reach_[chapter])
                << "action " << action << ": levels of chapter " << chapter << " were lost";
        reach_ = reach;
    }

    void CheckSaveMatchesProgress() {
        const std::optional<Saves> onDisk = SaveGameSystem::LoadGame(Tags::SAVE_NAME);
        ASSERT_TRUE(onDisk);
        ASSERT_EQ(onDisk->ChaptersData, SaveManager::Instance()->ChaptersData()) << "the save lags the game";
    }

    // Waits for the water to settle, then holds it against the pure model.
    void SettleAndCompare() {
        constexpr int kQuietFrames = 40;
        const ConnectionManager* network = ConnectionManager::Instance();
        int quiet = 0;
        size_t lastPath = network->path().size();
        long lastFalls = fallsOn_ + fallsOff_;
        for (int frame = 0; frame < 3000 && quiet < kQuietFrames; ++frame) {
            Step();
            if (!GameManager::Instance() || !GameManager::Instance()->gameRunning()) return;
            const bool changed = network->path().size() != lastPath || fallsOn_ + fallsOff_ != lastFalls ||
                                 network->waterAnimsCounter != 0 || Turning();
            lastPath = network->path().size();
            lastFalls = fallsOn_ + fallsOff_;
            quiet = changed ? 0 : quiet + 1;
        }
        ASSERT_EQ(quiet, kQuietFrames) << "the water never settled";
        ++settles_;
        CompareWithTheModel();
    }

    bool Turning() const {
        for (const auto& cell : BoardManager::Instance()->boardCellList)
            if (cell)
                if (const auto* piece = cell->GetComponentInChildren<Shape>(); piece && piece->rotating)
                    return true;
        return false;
    }

    void CompareWithTheModel() {
        const LevelAsset* record = LevelLoader::Instance()->Level();
        ASSERT_TRUE(record);
        LevelAsset now = *record;
        std::map<std::pair<int, int>, CellRecord*> entryAt;
        for (CellRecord& entry : now.LevelGrid)
            entryAt.emplace(std::pair{entry.Column(), entry.Row()}, &entry);

        // The board as it stands: each piece's orientation, and whether it holds water.
        const BoardManager* board = BoardManager::Instance();
        std::map<const CellRecord*, bool> wet;
        int spilling = 0;
        for (const auto& object : board->boardCellList) {
            if (!object || object->transform.ChildCount() == 0) continue;
            const glm::vec3 position = object->transform.LocalPosition() + board->alignmentIncVector();
            const auto entry = entryAt.find(
                {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z))});
            ASSERT_NE(entry, entryAt.end()) << object->Name() << " has no record";
            entry->second->Rotation.y = object->transform.GetChild(0)->EulerAngles().y;
            bool holds = false;
            for (const ModuleConnector* exit : object->GetComponentsInChildren<ModuleConnector>()) {
                holds = holds || exit->WaterState != WaterStateEnum::WaterTurnOff;
                spilling += exit->WaterState == WaterStateEnum::WaterFall;
            }
            wet[entry->second] = holds;
        }
        engine::Result<puzzle::Board> model = ToPuzzleBoard(now);
        ASSERT_TRUE(model) << model.error().message;
        const puzzle::Flow flow = puzzle::Flood(model.value());
        for (const auto& [entry, holds] : wet) {
            const int index = BoardIndexOf(model.value(), *entry);
            ASSERT_EQ(holds, static_cast<bool>(flow.watered[static_cast<size_t>(index)]))
                << record->id.ChapterNum << "_" << record->id.LevelNum << ": cell (" << entry->Column()
                << ", " << entry->Row() << ") "
                << (holds ? "holds water the model does not" : "is dry in the game");
        }
        ASSERT_EQ(spilling, static_cast<int>(flow.spills.size())) << "exits spilling";
        ASSERT_EQ(fallsOn_ - fallsOff_, spilling) << "waterfalls on and off";
    }

    testing::TestWorld install_;
    engine::InputSystem input_{install_.world};
    std::mt19937_64 random_;
    std::vector<std::pair<int, int>> levels_;
    std::set<std::pair<int, int>> played_;
    size_t next_ = 0;
    int visitActionsLeft_ = 0;
    int waits_ = 0;
    std::vector<size_t> reach_;
    ConnectionManager* network_ = nullptr;
    long fallsOn_ = 0;
    long fallsOff_ = 0;
    long settles_ = 0;
    long wins_ = 0;
};

TEST(Soak, RandomPlayOverEveryShippedLevelKeepsEveryInvariant) {
    const long actions = EnvironmentNumber("RIVULET_SOAK_ACTIONS", kDefaultActions);
    const auto seed = static_cast<uint64_t>(EnvironmentNumber("RIVULET_SOAK_SEED", 1));
    const auto started = std::chrono::steady_clock::now();
    Soak soak(seed);
    soak.Boot();
    if (::testing::Test::HasFailure()) return;
    soak.Run(actions);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A visit lasts at most 60 actions.
    if (actions >= 60 * static_cast<long>(soak.LevelCount())) {
        EXPECT_EQ(soak.LevelsPlayed(), soak.LevelCount()) << "every shipped level is played";
    }
    std::printf(
        "soak: %ld actions over %zu of %zu levels (seed %llu): %ld settled checks, %ld wins, %.1f s\n",
        actions, soak.LevelsPlayed(), soak.LevelCount(), static_cast<unsigned long long>(seed),
        soak.Settles(), soak.Wins(), seconds);
}

} // namespace
} // namespace rivulet::game
