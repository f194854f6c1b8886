// Offscreen pictures of the levels' surroundings as a player sees them: a level of each
// chapter, wide (1280 x 720) and tall (720 x 1280); the same meadow level at Christmas and at
// Halloween; and the menu's meadow island with its sheep. Each picture is checked for being
// drawn at all. With RIVULET_PICTURES_DIR set they are also written there as PNG files
// (docs/screenshots holds the ones the README shows).
#include "support/Pictures.h"
#include "support/TestWorld.h"

#include "engine/app/Screenshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenery/SceneryRest.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenery/SnowController.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace rivulet;
using namespace rivulet::game;

namespace {

struct Shot {
    const char* name;
    int chapter; // -1: the menu
    int level;
    engine::CalendarDate day;
    glm::ivec2 size;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

// Opens the shot's level from the menu, as a player's tap on its button does.
class Opener : public engine::Behaviour {
public:
    int chapter = 0;
    int level = 0;

protected:
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        // Once the menu has come in: a switch asked for during a fade is not made.
        co_await engine::Seconds{1.5f};
        LevelLoader::Instance()->StartLevel(nullptr, chapter, level);
    }
};

class SceneryPicturesTest : public ::testing::TestWithParam<Shot> {
protected:
    SceneryPicturesTest() {
        StartupScene::Register(world.world.scenes);
        MenuScene::Register(world.world.scenes);
        LevelScene::Register(world.world.scenes);
        engine::LocalDate::SetToday(GetParam().day);
        // The pictures show the game while someone plays it: the sheep and the snow do not
        // settle as they would in a game left alone.
        SceneryRest::Instance()->stillAfter = std::numeric_limits<float>::infinity();
    }

    // A player who has reached every chapter.
    static void PlayerWithEveryChapter() {
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        engine::PersistentKeys::SetInt("chapter", 0);
        ChaptersList chapters;
        for (int c = 0; c < 6; ++c)
            chapters.push_back({std::vector<LevelStateEnum>(15, LevelStateEnum::ThreeStars), ""});
        Saves saves;
        saves.ChaptersData = chapters;
        ASSERT_TRUE(SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME));
    }

    engine::Image Render(float seconds) {
        return rivulet::testing::RenderInTenths(world.world, StartupScene::kName, GetParam().size, seconds);
    }

    rivulet::testing::TestWorld world;
};

TEST_P(SceneryPicturesTest, TheSurroundingsAsThePlayerSeesThem) {
    const Shot& shot = GetParam();
    PlayerWithEveryChapter();
    if (shot.chapter >= 0) {
        auto* opener = engine::GameObject::Create("Opener")->AddComponent<Opener>();
        opener->chapter = shot.chapter;
        opener->level = shot.level;
    } else {
        engine::PersistentKeys::SetInt("chapter", shot.level);
    }
    // The level's clouds have cleared and the water has settled; the menu's path is in.
    const engine::Image image = Render(shot.chapter >= 0 ? 9.0f : 6.0f);
    ASSERT_FALSE(image.Empty());
    rivulet::testing::KeepPicture(image, shot.name);
    EXPECT_GT(rivulet::testing::ColourVariety(image), 60u);
    if (SeasonsManager::Current() == Seasons::Christmas) {
        const auto snow = world.world.FindObjectsOfType<SnowController>();
        ASSERT_FALSE(snow.empty());
        EXPECT_TRUE(snow.front()->snow->IsEmitting()) << "it snows in the picture";
    }
    if (shot.chapter >= 0) {
        const GameManager* session = GameManager::Instance();
        ASSERT_NE(session, nullptr);
        EXPECT_TRUE(session->Environment) << "the level stands in its surroundings";
    }
}

constexpr engine::CalendarDate kSummer{2026, 6, 15};
constexpr engine::CalendarDate kChristmasEve{2026, 12, 24};
constexpr engine::CalendarDate kHalloween{2026, 10, 31};
constexpr glm::ivec2 kWide{1280, 720};
constexpr glm::ivec2 kTall{720, 1280};

INSTANTIATE_TEST_SUITE_P(Shots, SceneryPicturesTest,
                         ::testing::Values(Shot{"scenery-chapter1-wide", 0, 3, kSummer, kWide},
                                           Shot{"scenery-chapter1-tall", 0, 3, kSummer, kTall},
                                           Shot{"scenery-chapter2-wide", 1, 2, kSummer, kWide},
                                           Shot{"scenery-chapter2-tall", 1, 2, kSummer, kTall},
                                           Shot{"scenery-chapter3-wide", 2, 4, kSummer, kWide},
                                           Shot{"scenery-chapter3-tall", 2, 4, kSummer, kTall},
                                           Shot{"scenery-chapter4-wide", 3, 1, kSummer, kWide},
                                           Shot{"scenery-chapter4-tall", 3, 1, kSummer, kTall},
                                           Shot{"scenery-chapter5-wide", 4, 3, kSummer, kWide},
                                           Shot{"scenery-chapter5-tall", 4, 3, kSummer, kTall},
                                           Shot{"scenery-chapter6-wide", 5, 0, kSummer, kWide},
                                           Shot{"scenery-chapter6-tall", 5, 0, kSummer, kTall},
                                           Shot{"scenery-christmas-wide", 0, 3, kChristmasEve, kWide},
                                           Shot{"scenery-christmas-tall", 0, 3, kChristmasEve, kTall},
                                           Shot{"scenery-halloween-wide", 0, 3, kHalloween, kWide},
                                           Shot{"scenery-halloween-tall", 0, 3, kHalloween, kTall},
                                           Shot{"menu-meadow-sheep-wide", -1, 0, kSummer, kWide},
                                           Shot{"menu-christmas-wide", -1, 0, kChristmasEve, kWide}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
