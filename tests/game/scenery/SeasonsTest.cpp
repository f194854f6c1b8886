// The calendar's looks: which days are Christmas and Halloween, what each season switches on
// the shared materials (including materials made after the season was decided), which
// decorations show, the snow and the dust after a turn.
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/board/AfterRotateDust.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"
#include "game/scenery/SeasonalDecorations.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenery/SnowController.h"
#include "game/scenes/StartupScene.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using engine::CalendarDate;

namespace {

class SeasonsTest : public ::testing::Test {
protected:
    ~SeasonsTest() override {
        // The seasonal materials are shared by every later test: back to an ordinary day.
        engine::LocalDate::SetToday(rivulet::testing::TestWorld::kOrdinaryDay);
        if (SeasonsManager* seasons = SeasonsManager::InstanceIfAny()) {
            seasons->season = Seasons::Normal;
            seasons->ApplySeason();
        }
    }

    // The season a run started on `day` decides (the manager is made that day).
    Seasons SeasonOn(CalendarDate day) {
        engine::LocalDate::SetToday(day);
        auto* seasons = engine::GameObject::Create("Seasons")->AddComponent<SeasonsManager>();
        const Seasons season = seasons->DetermineSeason();
        engine::DestroyImmediate(seasons->gameObject);
        return season;
    }

    // Starts a season's manager for the run, as the start-up scene does.
    SeasonsManager& RunOn(CalendarDate day) {
        engine::LocalDate::SetToday(day);
        SeasonsManager* seasons = SeasonsManager::Instance();
        world.Step();
        return *seasons;
    }

    rivulet::testing::TestWorld world;
};

TEST_F(SeasonsTest, TheDateWindowsOfChristmasAndHalloween) {
    struct Case {
        CalendarDate day;
        Seasons season;
    };
    const Case cases[] = {
        {{2026, 12, 9}, Seasons::Normal},     {{2026, 12, 10}, Seasons::Christmas},
        {{2026, 12, 25}, Seasons::Christmas}, {{2026, 12, 31}, Seasons::Christmas},
        {{2027, 1, 8}, Seasons::Christmas},   {{2027, 1, 9}, Seasons::Normal},
        {{2026, 10, 23}, Seasons::Normal},    {{2026, 10, 24}, Seasons::Halloween},
        {{2026, 10, 31}, Seasons::Halloween}, {{2026, 11, 6}, Seasons::Halloween},
        {{2026, 11, 7}, Seasons::Normal},     {{2026, 6, 15}, Seasons::Normal},
        {{2028, 2, 29}, Seasons::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeasonOn(c.day), c.season) << c.day.ToString();
}

TEST_F(SeasonsTest, TheSeasonIsDecidedOnceForTheRun) {
    SeasonsManager& seasons = RunOn({2026, 12, 31});
    ASSERT_EQ(seasons.Season(), Seasons::Christmas);
    // Past midnight into 9 January the run keeps its look.
    engine::LocalDate::SetToday(CalendarDate{2027, 1, 9});
    EXPECT_EQ(seasons.Season(), Seasons::Christmas);
    EXPECT_EQ(SeasonsManager::Current(), Seasons::Christmas);
}

// The keywords reach the materials named in the tuning record, those made before the season
// was decided and those made after it, and no other material.
TEST_F(SeasonsTest, WinterKeywordsFollowTheSeasonOnTheSeasonalMaterialsOnly) {
    const std::vector<std::string>& seasonal = Style::Instance()->style.seasonsMaterialsToChange;
    ASSERT_GE(seasonal.size(), 2u);
    const std::shared_ptr<engine::Material> before = MaterialLibrary::Get(seasonal[0]);
    const std::shared_ptr<engine::Material> board = MaterialLibrary::Get("Arcway");

    RunOn({2026, 12, 24});
    EXPECT_TRUE(before->IsKeywordEnabled(SeasonsManager::kWinterOn));
    EXPECT_FALSE(before->IsKeywordEnabled(SeasonsManager::kWinterOff));
    auto later = std::make_shared<engine::Material>(engine::ShaderKind::Lit, seasonal[1]);
    MaterialLibrary::Register(seasonal[1], later);
    EXPECT_TRUE(later->IsKeywordEnabled(SeasonsManager::kWinterOn)) << "made after the season was decided";
    EXPECT_FALSE(board->IsKeywordEnabled(SeasonsManager::kWinterOn)) << "the board stays as it is";

    SeasonsManager::Instance()->season = Seasons::Halloween;
    SeasonsManager::Instance()->ApplySeason();
    for (const auto& material : {before, later}) {
        EXPECT_FALSE(material->IsKeywordEnabled(SeasonsManager::kWinterOn));
        EXPECT_TRUE(material->IsKeywordEnabled(SeasonsManager::kWinterOff));
    }
}

// The game's start decides the season and applies it before anything asks for it: the
// seasonal materials are white by the end of the first frame's updates, before it is drawn.
TEST_F(SeasonsTest, TheStartOfTheGameAppliesTheSeason) {
    const std::shared_ptr<engine::Material> seasonal =
        MaterialLibrary::Get(Style::Instance()->style.seasonsMaterialsToChange.front());
    engine::LocalDate::SetToday(CalendarDate{2026, 12, 24});
    StartupScene::Register(world.world.scenes);
    ASSERT_NE(world.LoadScene(StartupScene::kName), nullptr);
    ASSERT_NE(SeasonsManager::InstanceIfAny(), nullptr) << "made by the start, not on demand";
    world.Step();
    EXPECT_EQ(SeasonsManager::InstanceIfAny()->season, Seasons::Christmas);
    EXPECT_TRUE(seasonal->IsKeywordEnabled(SeasonsManager::kWinterOn));
}

TEST_F(SeasonsTest, HalloweenBringsDuskAndGivesTheDaylightBackAtTheEnd) {
    const glm::vec4 daylight = engine::RenderSettings::Get().AmbientSky();
    SeasonsManager& seasons = RunOn({2026, 10, 31});
    ASSERT_EQ(seasons.Season(), Seasons::Halloween);
    EXPECT_EQ(engine::RenderSettings::Get().AmbientSky(), SeasonsManager::kDuskSky);
    engine::DestroyImmediate(seasons.gameObject);
    EXPECT_EQ(engine::RenderSettings::Get().AmbientSky(), daylight);
}

// Each season's decorations show in their own season only: every mesh below them and every
// direct child, switched when the decorations are made.
TEST_F(SeasonsTest, DecorationsShowOnlyInTheirSeason) {
    const auto decorations = [&](auto* tag) {
        using Kind = std::remove_pointer_t<decltype(tag)>;
        engine::World& current = world.world;
        current.BeginConstruction();
        engine::GameObject* root = engine::GameObject::Create("Decorations");
        root->AddComponent<Kind>();
        engine::GameObject* group = engine::GameObject::Create("Group", &root->transform);
        engine::GameObject* mesh = engine::GameObject::Create("Fir", &group->transform);
        mesh->AddComponent<engine::MeshFilter>();
        mesh->AddComponent<engine::MeshRenderer>();
        current.EndConstruction();
        return std::pair{group, mesh};
    };
    struct Case {
        CalendarDate day;
        bool christmas;
        bool halloween;
    };
    for (const Case& c : {Case{{2026, 12, 24}, true, false}, Case{{2026, 10, 31}, false, true},
                          Case{{2026, 6, 15}, false, false}}) {
        if (SeasonsManager* old = SeasonsManager::InstanceIfAny()) engine::DestroyImmediate(old->gameObject);
        RunOn(c.day);
        const auto [christmasGroup, christmasFir] = decorations(static_cast<ChristmasEnvironment*>(nullptr));
        const auto [halloweenGroup, pumpkin] = decorations(static_cast<HalloweenEnvironment*>(nullptr));
        EXPECT_EQ(christmasGroup->ActiveSelf(), c.christmas) << c.day.ToString();
        EXPECT_EQ(christmasFir->ActiveSelf(), c.christmas) << c.day.ToString();
        EXPECT_EQ(halloweenGroup->ActiveSelf(), c.halloween) << c.day.ToString();
        EXPECT_EQ(pumpkin->ActiveSelf(), c.halloween) << c.day.ToString();
    }
}

// Snow falls and the turn's dust is white in both snowy looks, Winter too, which no date
// chooses; in the others neither.
TEST_F(SeasonsTest, SnowAndWhiteDustInTheSnowyLooks) {
    for (const Seasons season :
         {Seasons::Winter, Seasons::Christmas, Seasons::Normal, Seasons::Halloween, Seasons::Easter}) {
        SeasonsManager::Instance()->season = season;
        world.world.BeginConstruction();
        engine::GameObject* object = engine::GameObject::Create("Effects");
        auto* snow = object->AddComponent<engine::ParticleSystem>();
        snow->main.playOnAwake = false;
        object->AddComponent<SnowController>()->snow = snow;
        auto* dustSystem = engine::GameObject::Create("Dust")->AddComponent<engine::ParticleSystem>();
        dustSystem->main.startColor = {0.93f, 0.86f, 0.72f, 0.7f};
        dustSystem->gameObject->AddComponent<AfterRotateDust>();
        world.world.EndConstruction();
        world.Step();
        const bool snowy = season == Seasons::Winter || season == Seasons::Christmas;
        EXPECT_EQ(snow->IsPlaying(), snowy) << SeasonName(season);
        EXPECT_EQ(glm::vec3(dustSystem->main.startColor) == AfterRotateDust::kSnowColor, snowy)
            << SeasonName(season);
        EXPECT_FLOAT_EQ(dustSystem->main.startColor.w, 0.7f);
        engine::DestroyImmediate(object);
        engine::DestroyImmediate(dustSystem->gameObject);
    }
}

} // namespace
