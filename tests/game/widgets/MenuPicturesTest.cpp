// Offscreen pictures of the menu and the game-over dialog as a player sees them, in English
// and in German, on a wide (1280 x 720) and a tall (720 x 1280) window. Each picture is
// checked for being drawn at all: a real scene, not one flat colour. With
// RIVULET_PICTURES_DIR set they are also written there as PNG files (docs/screenshots holds
// the ones the README shows).
#include "support/Pictures.h"
#include "support/TestWorld.h"

#include "engine/app/Screenshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DeviceLocale.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "game/board/BoardManager.h"
#include "game/camera/CameraMan.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/CloudSavesButton.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/scenes/LevelOverlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AdManager.h"
#include "game/services/ads/HouseCard.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/services/rating/PleaseRateGameDialog.h"
#include "game/settings/SettingsButton.h"
#include "game/settings/SettingsPanel.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMenu.h"
#include "game/tutorial/TutorialPointer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

using namespace rivulet;
using namespace rivulet::game;

namespace {

struct Shot {
    const char* name;
    const char* language;
    glm::ivec2 size;
};

// Test names and logs show the shot by its name.
void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

// Plays the player's part for a picture: ends the level a second after play has begun,
// with three stars or lost through the rules' own verdict, or picks a level in the menu and
// plays it (and wins it, with the advertising banner behind the dialog), or has a house
// card come up over the level.
class Director : public engine::Behaviour {
public:
    enum class Act {
        Win,
        Loss,
        PlayFromMenu,
        FirstPointing,
        WinFromMenu,
        HouseCard,
        SecondMenuTap,
        WinAskingForARating,
        OpenCloudSaves,
        KeysInMenu,
        KeysInLevel,
        WinWithoutBudget,
        OpenSettings
    };
    Act act = Act::Win;

protected:
    void Start() override { StartRoutine(Run()); }

private:
    static GameManager* PlayingSession() {
        GameManager* session = GameManager::Instance();
        return session && session->gameRunning() ? session : nullptr;
    }

    // The tutorial's hand, in a level or in the menu, touches down.
    static bool FingerDown() {
        const TutorialManager* tutorial = TutorialManager::Instance();
        const TutorialMenu* menu = engine::World::Current().FindObjectOfType<TutorialMenu>();
        const engine::Animation* tap = tutorial ? tutorial->animation.get()
                                       : menu   ? menu->animation.get()
                                                : nullptr;
        return tap && tap->IsPlaying() && tap->Time() >= TutorialPointer::kFirstTouch;
    }

    static void PressKey(int key) {
        if (engine::InputSystem* input = engine::InputSystem::Current()) input->KeyDown({key});
    }

    engine::Routine Run() {
        if (act == Act::KeysInMenu) {
            // The first key shows the focus, on the level to play next.
            co_await engine::Seconds{2.0f};
            PressKey(engine::Keys::Right);
            co_return;
        }
        // The menu's first tap comes while the fader still covers it; the second one shows.
        if (act == Act::SecondMenuTap) co_await engine::Seconds{TutorialMenu::kCycleSeconds - 1.0f};
        if (act == Act::FirstPointing || act == Act::SecondMenuTap) {
            // Hold the picture where the finger lands on the piece.
            co_await engine::WaitUntil{[] { return FingerDown(); }};
            engine::World::Current().time.timeScale = 0.0f;
            co_return;
        }
        if (act == Act::OpenSettings) {
            co_await engine::Seconds{2.0f};
            if (SettingsButton* button = engine::World::Current().FindObjectOfType<SettingsButton>())
                if (button->panel) button->panel->Open();
            // The keyboard's ring on the second row.
            for (const int key : {engine::Keys::Down, engine::Keys::Down}) {
                co_await engine::NextFrame{};
                PressKey(key);
            }
            co_return;
        }
        if (act == Act::OpenCloudSaves) {
            co_await engine::Seconds{2.0f};
            if (CloudSavesButton* button = engine::World::Current().FindObjectOfType<CloudSavesButton>())
                if (button->panel) button->panel->Open();
            co_return;
        }
        if (act == Act::PlayFromMenu || act == Act::WinFromMenu || act == Act::KeysInLevel) {
            co_await engine::Seconds{1.5f};
            // The returning player's open level: the first with a budget of turns.
            LevelLoader::Instance()->StartLevel(nullptr, 0, 5);
        }
        co_await engine::WaitUntil{[] { return PlayingSession() != nullptr; }};
        GameManager* session = PlayingSession();
        // The level scene holds the overlay once its builder adds it; until then this does.
        if (!session->gameOverDialog) LevelOverlay::Build(session);
        co_await engine::Seconds{1.0f};
        if (act == Act::KeysInLevel) {
            for (const int key : {engine::Keys::Right, engine::Keys::Right, engine::Keys::Down}) {
                PressKey(key);
                co_await engine::NextFrame{};
            }
            co_return;
        }
        if (act == Act::Loss) session->gameModeManager()->GameOverEvent.Raise();
        if (act == Act::HouseCard) HouseCard::Show(HouseDeck::Card(0, "II"), [] {});
        if (act != Act::Win && act != Act::WinFromMenu && act != Act::WinAskingForARating &&
            act != Act::WinWithoutBudget)
            co_return;
        session->SetGameRunning(false);
        if (CameraMan* camera = LevelLoader::Instance()->cameraMan()) camera->OnLevelPassed();
        session->GameWinEvent.Raise();
        if (AdManager* ads = AdManager::Instance(); ads && act == Act::WinFromMenu) ads->OnGameOver();
        const engine::Ref<GameOverDialog> dialog = session->gameOverDialog.get();
        // The fourth level's dialog asks for a rating, with the pointer on the third star.
        const int level = act == Act::WinAskingForARating ? 3 : 0;
        const int stars = act == Act::WinWithoutBudget ? 0 : 3;
        LevelLoader::Instance()->SetLevelNumber(level);
        dialog->ShowAdThenDialog([dialog, level, stars] {
            if (dialog) dialog->ShowWinDialog(0, level, stars);
        });
        if (act != Act::WinAskingForARating) co_return;
        co_await engine::Seconds{3.0f};
        if (dialog && dialog->pleaseRateGameDialog) dialog->pleaseRateGameDialog->StarDownOrEnter(2);
    }
};

class MenuPicturesTest : public ::testing::TestWithParam<Shot> {
protected:
    MenuPicturesTest() {
        engine::DeviceLocale::SetOverrideForTest({GetParam().language});
        LanguageManager::Instance().ChangeLanguage(GetParam().language);
        StartupScene::Register(world.world.scenes);
        MenuScene::Register(world.world.scenes);
        LevelScene::Register(world.world.scenes);
    }
    ~MenuPicturesTest() override {
        engine::DeviceLocale::SetOverrideForTest({});
        LanguageManager::Instance().ChangeLanguage(LanguageManager::kDefaultLanguage);
    }

    // A returning player partway through the first chapter.
    static void ReturningPlayer() {
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        engine::PersistentKeys::SetInt("chapter", 0);
        Saves saves;
        // Five levels in, the next one is the first with a budget of turns.
        saves.ChaptersData =
            ChaptersList{{{LevelStateEnum::ThreeStars, LevelStateEnum::TwoStars, LevelStateEnum::ThreeStars,
                           LevelStateEnum::ThreeStars, LevelStateEnum::OneStar, LevelStateEnum::Open},
                          ""}};
        ASSERT_TRUE(SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME));
    }

    // A player who has finished `chapter - 1` chapters with stars of every kind and is
    // `reached` levels into `chapter`; the menu opens on that chapter.
    static void PlayerInChapter(int chapter, int reached) {
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        engine::PersistentKeys::SetInt("chapter", chapter);
        const LevelStateEnum grades[] = {LevelStateEnum::ThreeStars, LevelStateEnum::TwoStars,
                                         LevelStateEnum::ThreeStars, LevelStateEnum::OneStar};
        Saves saves;
        ChaptersList chapters;
        for (int c = 0; c <= chapter; ++c) {
            const int levels = c < chapter ? kLevelsPerChapter : reached;
            std::vector<LevelStateEnum> states;
            for (int level = 0; level < levels; ++level)
                states.push_back(grades[(level + c) % 4]);
            states.push_back(LevelStateEnum::Open);
            if (c < chapter) states.pop_back();
            chapters.push_back({states, ""});
        }
        saves.ChaptersData = chapters;
        ASSERT_TRUE(SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME));
    }
    static constexpr int kLevelsPerChapter = 15;

    // The scene after `seconds` of play, in coarse steps: the picture is of the end state,
    // and drawing without a graphics card is slow.
    engine::Image Render(const std::string& scene, float seconds) {
        return rivulet::testing::RenderInTenths(world.world, scene, GetParam().size, seconds);
    }

    // Renders the game from its start-up scene for `seconds`, checks the picture and keeps
    // it as "<kind>-<shot>.png".
    void TakePicture(const std::string& kind, float seconds) {
        const engine::Image image = Render(StartupScene::kName, seconds);
        ASSERT_FALSE(image.Empty());
        EXPECT_GT(rivulet::testing::ColourVariety(image), 40u);
        rivulet::testing::KeepPicture(image, kind + "-" + GetParam().name);
    }

    rivulet::testing::TestWorld world;
    engine::InputSystem input{world.world}; // for the keys of the keyboard's pictures
};

TEST_P(MenuPicturesTest, TheMenuOnTheFirstChapterWithSomeProgress) {
    ReturningPlayer();
    // The start-up scene opens the menu behind its fader; the fade and the path's arrival
    // are over after two and a half seconds.
    TakePicture("menu", 2.5f);
}

// The winding path of a whole chapter: the first chapter well begun, and the last one, with
// the island and sky of each.
TEST_P(MenuPicturesTest, TheFirstChapterWithFifteenLevels) {
    PlayerInChapter(0, 9);
    TakePicture("menu-chapter1", 6.0f);
}

TEST_P(MenuPicturesTest, TheLastChapterWithFifteenLevels) {
    PlayerInChapter(5, 11);
    TakePicture("menu-chapter6", 6.0f);
}

// A fresh install opens the first level straight away; the level ends, and seven seconds in
// its dialog has come in completely.
TEST_P(MenuPicturesTest, TheWinDialogWithThreeStars) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::Win;
    TakePicture("win", 7.0f);
}

// The first level has no budget: its win earns no stars, and the dialog says why.
TEST_P(MenuPicturesTest, TheWinDialogOfALevelWithoutABudget) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::WinWithoutBudget;
    TakePicture("win-no-budget", 7.0f);
}

TEST_P(MenuPicturesTest, TheLossDialog) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::Loss;
    TakePicture("loss", 7.0f);
}

// The overlay while a level with a budget of turns is played: back and undo in the top
// corners, the mode panel beside the board (or above it on a tall window).
TEST_P(MenuPicturesTest, PlayingALevelPickedInTheMenu) {
    ReturningPlayer();
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::PlayFromMenu;
    TakePicture("play", 7.5f);
}

// Right after the guided chapter, in the same first launch: the hand taps on the next
// chapter's first level.
TEST_P(MenuPicturesTest, TheMenuShowsWhereTheNextChapterStarts) {
    engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
    engine::PersistentKeys::SetInt("chapter", 1);
    Saves saves;
    saves.ChaptersData = ChaptersList{{std::vector<LevelStateEnum>(15, LevelStateEnum::ThreeStars), ""},
                                      {{LevelStateEnum::Open}, ""}};
    ASSERT_TRUE(SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME));
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::SecondMenuTap;
    TakePicture("menu-next-chapter", 9.0f);
    const TutorialMenu* hint = world.world.FindObjectOfType<TutorialMenu>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Animating());
    ASSERT_TRUE(hint->target);
    const engine::Transform& pointer = *hint->animation->transform;
    EXPECT_LT(glm::distance(pointer.Position() - pointer.Right(), hint->target->transform.Position()), 1e-3f);
}

// A fresh install's first level once the tutorial's first wait is over: the hand taps on
// the piece to turn, which pulses.
TEST_P(MenuPicturesTest, TheFirstLevelPointsAtThePieceToTurn) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::FirstPointing;
    TakePicture("tutorial", 16.0f);
    const TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->animation->IsPlaying()) << "the hand taps";
    const engine::Transform* section = BoardManager::Instance()->GetNextSectionForHint();
    ASSERT_NE(section, nullptr);
    const engine::Transform& pointer = *tutorial->tutorialPs->transform;
    EXPECT_LT(glm::distance(pointer.Position() - pointer.Right(), section->Position()), 1e-3f)
        << "on the piece the hint names";
}

// A house card over the first level, as it comes between two levels.
TEST_P(MenuPicturesTest, AHouseCard) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::HouseCard;
    TakePicture("house-card", 5.0f);
}

// The fourth level's win dialog asks for a rating where its divider was; the pointer rests
// on the third of the five stars.
TEST_P(MenuPicturesTest, TheRatingPromptInTheWinDialog) {
    engine::GameObject::Create("Director")->AddComponent<Director>()->act =
        Director::Act::WinAskingForARating;
    TakePicture("rate-prompt", 9.0f);
}

// The cloud-saves panel a tap on the cloud button opens, looking at a home with a folder
// that a sync client keeps.
TEST_P(MenuPicturesTest, TheCloudSavesPanel) {
    ReturningPlayer();
    const std::filesystem::path home = world.DataFolder() / "home" / "sam";
    for (const char* folder : {"Desktop", "Documents", "Music", "Nextcloud", "Pictures", "Videos"})
        std::filesystem::create_directories(home / folder);
    const char* previous = std::getenv("HOME");
    const std::string kept = previous ? previous : "";
    setenv("HOME", home.c_str(), 1);
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::OpenCloudSaves;
    TakePicture("cloud-saves", 3.5f);
    if (previous)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");
}

// The settings panel the cog in the menu's corner opens, the keyboard's ring on its music
// row.
TEST_P(MenuPicturesTest, TheSettingsPanel) {
    ReturningPlayer();
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::OpenSettings;
    TakePicture("settings", 3.0f);
}

// A returning player's win: the advertising banner along the bottom, behind the dialog.
TEST_P(MenuPicturesTest, TheBannerBehindTheWinDialog) {
    ReturningPlayer();
    engine::PersistentKeys::SetInt(Tags::SESSIONS_COUNT, 4);
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::WinFromMenu;
    TakePicture("win-banner", 11.0f);
}

// Keyboard play: the ring of the keyboard's focus on a level button of the menu, and on a
// piece of the level being played.
TEST_P(MenuPicturesTest, TheKeyboardFocusInTheMenu) {
    ReturningPlayer();
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::KeysInMenu;
    TakePicture("keys-menu", 3.0f);
}

TEST_P(MenuPicturesTest, TheKeyboardFocusOnTheBoard) {
    ReturningPlayer();
    engine::GameObject::Create("Director")->AddComponent<Director>()->act = Director::Act::KeysInLevel;
    TakePicture("keys-play", 7.5f);
}

INSTANTIATE_TEST_SUITE_P(Shots, MenuPicturesTest,
                         ::testing::Values(Shot{"en-wide", "en", {1280, 720}},
                                           Shot{"en-tall", "en", {720, 1280}},
                                           Shot{"de-wide", "de", {1280, 720}},
                                           Shot{"de-tall", "de", {720, 1280}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The menu and a level after the window has been resized: started in another shape, then
// square, then the picture's own. Each is framed as a start in that shape would frame it.
struct Resized {
    const char* name;
    glm::ivec2 size;
    glm::ivec2 startedAt;
};

void PrintTo(const Resized& shot, std::ostream* out) {
    *out << shot.name;
}

class ResizedPicturesTest : public ::testing::TestWithParam<Resized> {
protected:
    ResizedPicturesTest() {
        LanguageManager::Instance().ChangeLanguage("en");
        StartupScene::Register(world.world.scenes);
        MenuScene::Register(world.world.scenes);
        LevelScene::Register(world.world.scenes);
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
    }
    ~ResizedPicturesTest() override { engine::Screen::SetSize({1280, 720}); }

    // Renders the game from its start-up scene for `seconds`: a second in the first shape,
    // a second square, then the picture's own.
    void TakePicture(const std::string& kind, float seconds) {
        constexpr float kStep = 0.1f;
        engine::ScreenshotOptions options;
        options.scene = StartupScene::kName;
        options.size = GetParam().size;
        options.frames = static_cast<int>(seconds / kStep + 0.5f);
        options.frameSeconds = kStep;
        const glm::ivec2 first = GetParam().startedAt;
        const int last = options.frames;
        options.beforeFrame = [first, last](int frame) {
            if (frame == 0) engine::Screen::SetSize(first);
            if (frame == last - 20) engine::Screen::SetSize({900, 900});
            if (frame == last - 10) engine::Screen::SetSize(GetParam().size);
        };
        auto image = engine::RenderOffscreen(world.world, options);
        ASSERT_TRUE(image) << image.error().message;
        EXPECT_GT(rivulet::testing::ColourVariety(image.value()), 40u);
        rivulet::testing::KeepPicture(image.value(), kind + "-" + GetParam().name);
    }

    rivulet::testing::TestWorld world;
};

TEST_P(ResizedPicturesTest, TheMenu) {
    TakePicture("resized-menu", 5.0f);
}

TEST_P(ResizedPicturesTest, ALargeLevel) {
    StartupScene::OpenAtStart(LevelScene::kName, 5, 14);
    TakePicture("resized-level", 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Shots, ResizedPicturesTest,
                         ::testing::Values(Resized{"wide", {1280, 720}, {720, 1280}},
                                           Resized{"tall", {720, 1280}, {1280, 720}},
                                           Resized{"square", {900, 900}, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
