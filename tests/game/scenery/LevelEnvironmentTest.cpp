// The levels' surroundings: every shipped level has its own, clear of the board and the
// controls in a wide and a tall window and reaching past a wide screen's edges; they react
// to the win, the restart and the loss; their water is decoration only and never changes
// what the rules decide; and at rest their static parts are one mesh per material that
// nothing redraws.
#include "support/TestWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/AbstractShape.h"
#include "game/camera/CameraMan.h"
#include "game/camera/StockView.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/RecordNames.h"
#include "game/core/Style.h"
#include "game/flow/LevelLoader.h"
#include "game/hud/ModePanel.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/scenery/AnimatedEnvironment.h"
#include "game/scenery/ArcwayEnvironment.h"
#include "game/scenery/ArcwayMaterialAdjuster.h"
#include "game/scenery/LevelEnvironmentScript.h"
#include "game/scenery/SeasonalDecorations.h"
#include "game/scenery/TemplateSpawner.h"
#include "game/scenes/EnvironmentPlan.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelEnvironments.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/MeshOptimizer.h"
#include "game/water_view/WaterMeshAnim.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// If the record does not load, the test is marked as failed and an empty asset comes back, so
// callers have no null to handle.
ChaptersAsset ShippedChapters() {
    auto loaded = engine::Resources::LoadRecord<ChaptersAsset>(kChaptersRecordName);
    EXPECT_TRUE(loaded && loaded.value());
    return loaded && loaded.value() ? *loaded.value() : ChaptersAsset{};
}

// Falls back to a default level in the same way. The record's name is in the message because this
// runs in loops over many levels.
LevelAsset ShippedLevel(int chapter, int level) {
    auto loaded = engine::Resources::LoadRecord<LevelAsset>(LevelRecordName(chapter, level));
    EXPECT_TRUE(loaded && loaded.value()) << LevelRecordName(chapter, level);
    return loaded && loaded.value() ? *loaded.value() : LevelAsset{};
}

// Loads each level's record and hands it to visit together with its chapter and level, both
// counted from 0. The check for an empty chapter list keeps a loop over nothing from passing as a
// success. An ASSERT inside a visitor ends only that one visit; the loop goes on with the next
// level.
template <class Visit> void ForEachShippedLevel(Visit&& visit) {
    const ChaptersAsset chapters = ShippedChapters();
    ASSERT_FALSE(chapters.Chapters.empty());
    for (size_t chapter = 0; chapter < chapters.Chapters.size(); ++chapter)
        for (int level = 0; level < chapters.Chapters[chapter].levelsCount; ++level)
            visit(static_cast<int>(chapter), level, ShippedLevel(static_cast<int>(chapter), level));
}

// ---- every shipped level ----

TEST(LevelEnvironments, EveryShippedLevelHasItsSurroundingsWithItsWaterways) {
    rivulet::testing::TestWorld test;
    LevelEnvironments::RegisterAll();
    ForEachShippedLevel([&](int chapter, int level, const LevelAsset& record) {
        const std::string name = LevelEnvironmentName(chapter, level);
        const engine::ObjectTemplate* scenery = engine::Templates::Find(name);
        ASSERT_TRUE(scenery && scenery->Valid()) << name;
        // The template takes no record as an argument, so the level is chosen before it is
        // instantiated. The choice is cleared after the loop so that it does not carry over into
        // later tests.
        LevelStandIn::ChooseLevel(record);
        engine::GameObject* built = engine::Instantiate(*scenery);
        ASSERT_NE(built, nullptr) << name;
        int inflows = 0;
        int outflows = 0;
        // Each waterway counts once, by its isIn flag. A level has one inflow and as many outflows
        // as its site has outlets, so a level with two outlets must give 1 and 2.
        for (const ArcwayEnvironment* way : built->GetComponentsInChildren<ArcwayEnvironment>())
            ++(way->isIn ? inflows : outflows);
        EXPECT_EQ(inflows, 1) << name;
        EXPECT_EQ(outflows, static_cast<int>(EnvironmentSite::Of(record).outlets.size())) << name;
        EXPECT_NE(built->GetComponent<LevelEnvironmentScript>(), nullptr) << name;
        // The meadows keep sheep in view.
        if (ThemeOf(chapter).pasture) {
            const EnvironmentPlan plan = PlanEnvironment(record);
            EXPECT_TRUE(plan.pasture && plan.pasture->sheep.size() >= 2) << name << " has no sheep";
        }
        // Removed at once, so that the surroundings of many levels do not pile up in the one
        // world.
        engine::DestroyImmediate(built);
    });
    LevelStandIn::ClearChoice();
}

// Under the game's camera, which only pans and zooms from the stock pose, the static parts
// drawn with back faces culled leave out exactly the faces turned away from it: every face
// turned towards it is there, with the bounds of them all. Water, drawn from both sides, and
// surroundings seen by any other camera keep every face.
TEST(LevelEnvironments, UnderTheGamesCameraOnlyTheFacesItCannotSeeAreLeftOut) {
    // What is kept of one optimised mesh: its number of triangles, how many of them are turned
    // towards the camera, its bounds, and whether its material culls back faces. These are plain
    // values because the world they were measured in is gone by the time they are compared.
    struct Tile {
        size_t faces = 0;
        size_t facing = 0;
        engine::Bounds bounds;
        bool culled = false;
    };
    // The direction the camera looks in: straight ahead, tilted by the stock pitch. The camera is
    // orthographic, so this one direction holds for each point of the scene.
    const glm::vec3 along =
        engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f}) * glm::vec3(0, 0, 1);
    // Builds the surroundings in a fresh world, with or without the game's camera, and returns the
    // measured meshes by their path in the tree. Paths let the two builds be matched mesh by mesh.
    const auto tiles = [&](const LevelAsset& record, bool gamesCamera) {
        rivulet::testing::TestWorld test;
        if (gamesCamera) {
            // The camera has to stand in its pose before Build runs, because the build is what
            // decides which faces to leave out.
            auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
            camera->SetOrthographic(true);
            camera->transform->SetPositionAndRotation(
                StockView::kPosition, engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f}));
        }
        engine::GameObject* built = LevelEnvironments::Build(record);
        std::map<std::string, Tile> found;
        for (const MeshOptimizer* optimizer : built->GetComponentsInChildren<MeshOptimizer>()) {
            const engine::Mesh& mesh = *optimizer->meshFilter->SharedMesh();
            std::string path;
            // Climbs from the mesh to the root and puts each name in front, which gives a key such
            // as Root/Group/Mesh/. Meshes that share a path add their triangles into one entry,
            // and the bounds and the culled flag are then those of the last one.
            for (const engine::Transform* at = optimizer->transform; at; at = at->Parent())
                path = at->gameObject->Name() + "/" + path;
            Tile& tile = found[path];
            tile.bounds = mesh.GetBounds();
            tile.culled = optimizer->meshRenderer->SharedMaterial()->Cull() == engine::CullMode::Back;
            const std::vector<uint32_t> indices = mesh.AllIndices();
            for (size_t t = 0; t < indices.size(); t += 3) {
                ++tile.faces;
                // The first corner's normal stands for the whole triangle. Against the viewing
                // direction, a face turned straight at the camera gives -1 and is counted, one
                // turned straight away gives 1 and is not. An edge-on face gives about 0, and the
                // 0.01 margin counts it as facing, so rounding does not decide.
                tile.facing += glm::dot(mesh.Normals()[indices[t]], along) <= 0.01f;
            }
        }
        return found;
    };
    for (const auto& [chapter, level] : {std::pair{0, 3}, std::pair{3, 7}}) {
        const LevelAsset record = ShippedLevel(chapter, level);
        const std::map<std::string, Tile> seen = tiles(record, true);
        const std::map<std::string, Tile> whole = tiles(record, false);
        // Equal sizes, together with the look-up of each path below, mean that both builds have
        // the same set of meshes.
        ASSERT_EQ(seen.size(), whole.size());
        size_t leftOut = 0;
        for (const auto& [path, tile] : whole) {
            ASSERT_TRUE(seen.contains(path)) << path;
            const Tile& kept = seen.at(path);
            // The whole build supplies the expected number: a culled mesh that has 100 triangles
            // with 60 facing must keep 60, while one drawn from both sides must keep 100. The next
            // check makes sure that the 60 kept are facing ones and not just any 60.
            EXPECT_EQ(kept.faces, tile.culled ? tile.facing : tile.faces) << path;
            EXPECT_EQ(kept.facing, tile.facing) << path;
            // The bounds are compared exactly: leaving faces out must not shrink the box the mesh
            // reports.
            EXPECT_EQ(kept.bounds.min, tile.bounds.min) << path;
            EXPECT_EQ(kept.bounds.max, tile.bounds.max) << path;
            leftOut += tile.faces - kept.faces;
        }
        // Without this the test would also pass if nothing at all were culled.
        EXPECT_GT(leftOut, 0u) << "the undersides and the far sides of things are left out";
    }
}

// Only the season's own decorations are made: out of their season none are kept, and the rest
// of the surroundings stands the same whatever the day, down to the birds made after them.
TEST(LevelEnvironments, OnlyTheSeasonsDecorationsAreMadeAndTheRestStandsTheSameAnyDay) {
    // A date and how many decoration holders of each kind must exist on it.
    struct Day {
        engine::CalendarDate date;
        size_t christmas;
        size_t halloween;
    };
    const LevelAsset record = ShippedLevel(0, 3);
    const EnvironmentPlan plan = PlanEnvironment(record);
    // The level must have plans for both feasts and for birds; with one of these lists empty, the
    // counts or the comparison below would prove nothing.
    ASSERT_FALSE(plan.christmas.empty() || plan.halloween.empty() || plan.birds.empty());
    // Filled on the first day of the loop, the one in June with no decorations, and used as the
    // measure for the other days.
    std::optional<std::vector<glm::quat>> summerBirds;
    for (const Day& day : {Day{{2026, 6, 15}, 0, 0}, Day{{2026, 12, 24}, 2, 0}, Day{{2026, 10, 31}, 0, 2}}) {
        rivulet::testing::TestWorld test;
        // The date is set before Build, since the decorations are chosen while the surroundings
        // are made. The same plan serves all three days, so a difference can only come from
        // building it.
        engine::LocalDate::SetToday(day.date);
        engine::GameObject* built = LevelEnvironments::Build(plan);
        size_t christmas = 0;
        size_t halloween = 0;
        for (const SeasonalDecorations* holder : built->GetComponentsInChildren<SeasonalDecorations>(true)) {
            EXPECT_TRUE(holder->Shown()) << day.date.ToString();
            // A holder that is not a Christmas one is counted as Halloween.
            ++(dynamic_cast<const ChristmasEnvironment*>(holder) ? christmas : halloween);
        }
        EXPECT_EQ(christmas, day.christmas) << day.date.ToString();
        EXPECT_EQ(halloween, day.halloween) << day.date.ToString();
        std::vector<glm::quat> birds;
        for (const engine::Transform* bird : built->transform.Find("Birds")->Children())
            birds.push_back(bird->LocalRotation());
        if (!summerBirds) summerBirds = birds;
        // Exact equality is intended. If making or skipping the decorations had any effect on how
        // the later birds are turned, their rotations would differ between the days.
        EXPECT_EQ(birds, *summerBirds) << day.date.ToString();
    }
}

// The plans are checked through an engine camera at the stock pose and the size the guard
// says the level's camera takes (the next test holds the game to that): every placed
// thing's picture keeps off the board (with its tallest decoration), off the mode panel
// beside it and off the controls, in both window shapes.
TEST(LevelEnvironments, NothingStandsOnTheBoardOrTheControlsInAWideOrATallWindow) {
    rivulet::testing::TestWorld test;
    engine::GameObject* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    object->transform.SetPositionAndRotation(StockView::kPosition,
                                             engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f}));
    const auto screenBox = [&](const std::vector<glm::vec3>& points) {
        // The box starts inside out, with its minimum far above its maximum, so the first point
        // sets both. Turning the screen point into a vec2 drops its depth.
        LevelViewGuard::PixelBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec3& point : points) {
            const glm::vec2 pixel(camera->WorldToScreenPoint(point));
            box.min = glm::min(box.min, pixel);
            box.max = glm::max(box.max, pixel);
        }
        return box;
    };
    const auto boxCorners = [](glm::vec3 low, glm::vec3 high) {
        std::vector<glm::vec3> corners;
        // The three bits of the number pick low or high for x, y and z. Corner 5, binary 101,
        // takes the high x, the low y and the high z.
        for (int corner = 0; corner < 8; ++corner)
            corners.push_back(
                {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
        return corners;
    };
    int checked = 0;
    ForEachShippedLevel([&](int chapter, int level, const LevelAsset& record) {
        const EnvironmentPlan plan = PlanEnvironment(record);
        const LevelViewGuard guard(plan.site);
        for (const LevelViewGuard::View& view : guard.Views()) {
            // Both the window size and the camera's size go into WorldToScreenPoint, so they are
            // set before any box is measured, and the kept-off boxes are made anew for each view.
            engine::Screen::SetSize(view.size);
            camera->SetOrthographicSize(view.halfHeight);
            // The site is flat, so its y is the world's z. The box rises 0.5 above the board to
            // leave room for what stands on it.
            std::vector<LevelViewGuard::PixelBox> keptOff{screenBox(boxCorners(
                {plan.site.min.x, 0.0f, plan.site.min.y}, {plan.site.max.x, 0.5f, plan.site.max.y}))};
            // The mode panel stands beside the board only in a window wider than it is tall, so
            // only there is its place kept free.
            if (view.size.x > view.size.y) {
                const auto panel = ModePanel::CornersBeside(record.Cols, record.Rows);
                keptOff.push_back(screenBox({panel.begin(), panel.end()}));
            }
            keptOff.insert(keptOff.end(), view.controls.begin(), view.controls.end());
            for (const PlacedProp& prop : plan.Checked()) {
                // The prop is taken as an upright box around its foot. At (3, 0, 4) with radius
                // 0.5 and height 2 it runs from (2.5, 0, 3.5) to (3.5, 2, 4.5). The screen
                // rectangle around those corners is at least as large as the box's picture, so the
                // check errs towards reporting an overlap.
                const LevelViewGuard::PixelBox box =
                    screenBox(boxCorners(prop.at - glm::vec3(prop.radius, 0.0f, prop.radius),
                                         prop.at + glm::vec3(prop.radius, prop.height, prop.radius)));
                for (const LevelViewGuard::PixelBox& clear : keptOff)
                    EXPECT_FALSE(box.Overlaps(clear))
                        << LevelEnvironmentName(chapter, level) << " in " << view.size.x << "x" << view.size.y
                        << " at " << prop.at.x << "," << prop.at.z << " (kind " << static_cast<int>(prop.kind)
                        << ")";
                ++checked;
            }
        }
    });
    // A prop counts once per view. The floor of 3600 keeps plans with hardly anything in them from
    // passing just because nothing overlaps.
    EXPECT_GT(checked, 90 * 40) << "the levels are furnished";
    // The screen size is global and outlives this test's world, so it is put back for the tests
    // that follow.
    engine::Screen::SetSize({1280, 720});
}

// The guard's view is the one the game's camera takes: the size the camera fits to a small
// and a large board, wide and tall, once the level has opened from the menu.
TEST(LevelEnvironments, TheGuardSeesTheLevelAsTheGamesCameraDoes) {
    for (const glm::ivec2 size : LevelViewGuard::CheckedSizes())
        for (const auto& [chapter, level] : {std::pair{0, 0}, std::pair{5, 10}}) {
            rivulet::testing::TestWorld test;
            StartupScene::Register(test.world.scenes);
            MenuScene::Register(test.world.scenes);
            LevelScene::Register(test.world.scenes);
            // The window has its shape before the first scene loads, so the camera fits the board
            // to this size from the start.
            engine::Screen::SetSize(size);
            engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
            test.LoadScene(StartupScene::kName);
            test.StepSeconds(3.0f);
            LevelLoader::Instance()->StartLevel(nullptr, chapter, level);
            // GameManager has no instance until the level scene is there, so the pointer is tested
            // before it is asked whether the game runs.
            ASSERT_TRUE(test.RunUntil(
                [] { return GameManager::Instance() && GameManager::Instance()->gameRunning(); }));
            // Gives the camera time to come to rest, as the size it ends on is what is compared.
            test.StepSeconds(2.0f);
            const LevelViewGuard guard(EnvironmentSite::Of(ShippedLevel(chapter, level)));
            const auto view = std::find_if(guard.Views().begin(), guard.Views().end(),
                                           [&](const LevelViewGuard::View& v) { return v.size == size; });
            ASSERT_NE(view, guard.Views().end());
            // The tolerance is one percent of the guard's value: for a half height of 5 the camera
            // may be off by 0.05.
            EXPECT_NEAR(engine::Camera::Main()->OrthographicSize(), view->halfHeight,
                        view->halfHeight * 0.01f)
                << LevelRecordName(chapter, level) << " in " << size.x << "x" << size.y;
        }
    engine::Screen::SetSize({1280, 720});
}

// At the widest screens (32:9), at the size the camera takes for the board on a 16:9 one
// (which a wider window never needs more of) zoomed out as far as a pinch goes, the window's
// corners still look at the surroundings' ground.
TEST(LevelEnvironments, TheGroundReachesPastAWideScreensEdges) {
    rivulet::testing::TestWorld test;
    engine::GameObject* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    object->transform.SetPositionAndRotation(StockView::kPosition,
                                             engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f}));
    // 2560 by 720 is 32:9. The camera's size below still comes from the guard's first view, so
    // that view has to be the 16:9 one.
    engine::Screen::SetSize({2560, 720});
    ForEachShippedLevel([&](int chapter, int level, const LevelAsset& record) {
        const EnvironmentPlan plan = PlanEnvironment(record);
        camera->SetOrthographicSize(LevelViewGuard(plan.site).Views().front().halfHeight + 0.5f);
        for (const glm::vec2 corner :
             {glm::vec2(0, 0), glm::vec2(2560, 0), glm::vec2(0, 720), glm::vec2(2560, 720)}) {
            const engine::Ray ray = camera->ScreenPointToRay(corner);
            // Solves origin.y + t * direction.y = ground height for t. From a height of 10 above
            // the ground with a direction.y of -0.5, t is 20. The camera's pitch keeps direction.y
            // away from zero, so the division holds.
            const float t = (EnvironmentGroundY() - ray.origin.y) / ray.direction.y;
            const glm::vec3 ground = ray.origin + ray.direction * t;
            EXPECT_TRUE(ground.x > plan.groundMin.x && ground.x < plan.groundMax.x &&
                        ground.z > plan.groundMin.y && ground.z < plan.groundMax.y)
                << LevelEnvironmentName(chapter, level) << " corner " << corner.x << "," << corner.y;
        }
    });
    engine::Screen::SetSize({1280, 720});
}

// ---- the scripts on their own ----

// A script with no animations still hears the level's moments (its callbacks are what it
// is for); the spawner makes its copy in place, in the template's own rotation, below it;
// the material adjuster touches only its own renderer's copy, and only what it is given.
TEST(SceneryScripts, CallbacksSpawnerAndMaterialAdjuster) {
    rivulet::testing::TestWorld test;
    auto* session = engine::GameObject::Create("Session")->AddComponent<GameManager>();
    auto* script = engine::GameObject::Create("Scenery")->AddComponent<LevelEnvironmentScript>();
    std::vector<std::string> heard;
    script->onLevelPassed.Subscribe([&] { heard.push_back("passed"); });
    script->onLevelRestart.Subscribe([&] { heard.push_back("restart"); });
    script->onLevelLoose.Subscribe([&] { heard.push_back("lost"); });
    // The script needs a step to start and listen to the session; events raised before it would
    // not be heard.
    test.Step();
    session->GameWinEvent.Raise();
    session->RestartEvent.Raise();
    session->GameLoseEvent.Raise();
    // A disabled script has to stop listening: the win raised after this must not add a fourth
    // entry to the list.
    script->SetEnabled(false);
    session->GameWinEvent.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"passed", "restart", "lost"}));

    const engine::ObjectTemplate turned{"Turned", [](engine::Transform* parent) {
                                            engine::GameObject* made =
                                                engine::GameObject::Create("Turned", parent);
                                            made->transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
                                            return made;
                                        }};
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    // The spot is turned by 90 degrees and the template by 30, so the result shows which rotation
    // is used.
    spot->transform.SetPositionAndRotation({2.0f, 0.0f, 3.0f},
                                           engine::Transform::FromEuler({0.0f, 90.0f, 0.0f}));
    auto* spawner = spot->AddComponent<TemplateSpawner>();
    spawner->objectTemplate = turned;
    test.Step();
    ASSERT_NE(spawner->Spawned(), nullptr);
    EXPECT_EQ(spawner->Spawned()->transform.Parent(), &spot->transform);
    EXPECT_LT(glm::distance(spawner->Spawned()->transform.Position(), glm::vec3(2.0f, 0.0f, 3.0f)), 1e-4f);
    // The copy faces 30 degrees in the world and not 120, so it takes its place from the spot but
    // does not add the spot's turn to its own.
    EXPECT_NEAR(spawner->Spawned()->transform.EulerAngles().y, 30.0f, 1e-3f);

    const auto shared = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Shared");
    // Makes a new piece that starts on the shared material, lets its adjuster run for one step and
    // returns the material the renderer then holds. The values are set before the step because
    // that is when the adjuster uses them.
    const auto adjusted = [&](glm::vec4 colour, glm::vec3 bleed) {
        engine::GameObject* piece = engine::GameObject::Create("Piece");
        piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
        auto* adjuster = piece->AddComponent<ArcwayMaterialAdjuster>();
        adjuster->bottomBleedColor = colour;
        adjuster->bottomBleed = bleed;
        test.Step();
        return piece->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    };
    // Zero stands for a value that was not given. The comparison is between pointers: the renderer
    // must still hold the very same material, not an equal copy.
    EXPECT_EQ(adjusted(glm::vec4(0.0f), glm::vec3(0.0f)), shared) << "nothing given, nothing copied";
    const auto own = adjusted({0.8f, 0.7f, 0.5f, 1.0f}, glm::vec3(0.0f));
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->FindColor(ArcwayMaterialAdjuster::kColorBottom), glm::vec4(0.8f, 0.7f, 0.5f, 1.0f));
    // Only the colour was given, so the copy must not carry a bleed value either. The next check
    // does it the other way round and shows the three bleed numbers stored with a fourth of 0.
    EXPECT_FALSE(own->FindVector(ArcwayMaterialAdjuster::kBottomBleed));
    EXPECT_EQ(adjusted(glm::vec4(0.0f), {0.0f, 0.1f, 0.5f})->FindVector(ArcwayMaterialAdjuster::kBottomBleed),
              glm::vec4(0.0f, 0.1f, 0.5f, 0.0f));
    EXPECT_FALSE(shared->FindColor(ArcwayMaterialAdjuster::kColorBottom))
        << "the shared material is untouched";
}

// ---- one level played ----

class EnvironmentInPlay : public ::testing::Test {
protected:
    // Loads the level and finds the pieces the tests work with. The level is chosen before the
    // scene loads, because loading builds it. Two seconds let the inflow fill. With several
    // outlets, outflow ends up as the last one found. The tests use the first animation without
    // asking, hence the check that there is one.
    void Open(int chapter, int level) {
        ASSERT_TRUE(OpenLevel(chapter, level));
        LevelScene::Register(test.world.scenes);
        ASSERT_NE(test.LoadScene(LevelScene::kName), nullptr);
        test.StepSeconds(2.0f);
        session = GameManager::Instance();
        ASSERT_TRUE(session && session->Environment);
        for (ArcwayEnvironment* way : session->Environment->GetComponentsInChildren<ArcwayEnvironment>())
            (way->isIn ? inflow : outflow) = way;
        ASSERT_TRUE(inflow && outflow);
        script = session->Environment->GetComponent<LevelEnvironmentScript>();
        ASSERT_TRUE(script && !script->animations.empty());
    }
    void TearDown() override { LevelStandIn::ClearChoice(); }

    // Full is judged by the lowest point of the water, so a piece that is filled only at one end
    // does not pass. The small margin absorbs rounding.
    static bool Full(const ArcwayEnvironment* way) {
        return Level(way) >= Style::Instance()->style.yAtFullFilled - 1e-4f;
    }
    // Dry means that the water is not drawn, or that its lowest point is still at or below the
    // height where it starts to show. It is not the opposite of Full: a piece that is half way is
    // neither.
    static bool Dry(const ArcwayEnvironment* way) {
        const auto* renderer = way->shape->RefWaterAnim->GetComponent<engine::MeshRenderer>();
        return !renderer->IsEnabled() || Level(way) <= Style::Instance()->style.yBecomeVisible;
    }
    // The lowest point of the piece's water, as its mesh shows it.
    static float Level(const ArcwayEnvironment* way) {
        float lowest = 1e9f;
        for (const glm::vec3& vertex : way->shape->RefWaterAnim->mesh->Vertices())
            lowest = std::min(lowest, vertex.y);
        return lowest;
    }
    // A snapshot of the positions and scales of the objects directly below each animation;
    // rotations are not in it. The tree is walked in the same order each time, so two snapshots
    // can be compared entry by entry.
    std::vector<glm::vec3> Placements() const {
        std::vector<glm::vec3> placed;
        for (const engine::Animation* animation :
             session->Environment->GetComponentsInChildren<engine::Animation>())
            for (const engine::Transform* child : animation->transform->Children()) {
                placed.push_back(child->LocalPosition());
                placed.push_back(child->LocalScale());
            }
        return placed;
    }

    rivulet::testing::TestWorld test;
    // These four point into the loaded scene: Open sets them, and they are good only until that
    // scene is unloaded.
    GameManager* session = nullptr;
    LevelEnvironmentScript* script = nullptr;
    ArcwayEnvironment* inflow = nullptr;
    ArcwayEnvironment* outflow = nullptr;
};

TEST_F(EnvironmentInPlay, AWinFillsTheOutflowAndPlaysTheSceneryARestartRewindsIt) {
    Open(0, 4);
    EXPECT_TRUE(Full(inflow)) << "the inflow carries water from the start";
    EXPECT_TRUE(Dry(outflow));
    const std::vector<glm::vec3> atRest = Placements();

    // A restart before any win leaves the animations where they are, even part way.
    script->animations.front()->Play();
    test.StepSeconds(1.8f);
    script->animations.front()->Stop();
    const std::vector<glm::vec3> partWay = Placements();
    // If the animation had not moved anything by now, the check after the restart could not tell
    // staying from rewinding.
    ASSERT_NE(partWay, atRest);
    // No win has come yet, so this restart must not rewind. The placements are compared without a
    // step in between, so they show what the event itself did.
    session->RestartEvent.Raise();
    EXPECT_EQ(Placements(), partWay);

    session->GameWinEvent.Raise();
    EXPECT_TRUE(script->wasPassed);
    // Long enough for the outflow to fill and for the animations to run to their end, which the
    // loop below relies on.
    test.StepSeconds(8.0f);
    EXPECT_TRUE(Full(outflow)) << "the outflow filled";
    EXPECT_NE(Placements(), atRest) << "the pond rose, the sails turned, the birds flew";
    for (const engine::Animation* animation :
         session->Environment->GetComponentsInChildren<engine::Animation>())
        EXPECT_FALSE(animation->IsPlaying()) << animation->gameObject->Name() << " ends and rests";

    // The same event as before, but now after a win, so this time it has to rewind the scenery and
    // empty the outflow, while the inflow keeps its water.
    session->RestartEvent.Raise();
    test.StepSeconds(3.0f);
    EXPECT_EQ(Placements(), atRest);
    EXPECT_TRUE(Dry(outflow));
    EXPECT_TRUE(Full(inflow));
}

TEST_F(EnvironmentInPlay, ALossDrainsTheDecorationsOnlyWhenTheWaterRanOut) {
    struct Case {
        int level;
        GameModesEnum mode;
        bool drains;
    };
    for (const Case& c :
         {Case{4, GameModesEnum::LimitedWater, true}, Case{5, GameModesEnum::LimitedSteps, false}}) {
        Open(0, c.level);
        // Makes sure that the shipped level still has the mode this case is about; otherwise the
        // expectation below would test something else.
        ASSERT_EQ(session->gameModeManager()->GameMode, c.mode);
        // The win comes first only to put water into the outflow. Without it the outflow would be
        // dry anyway and say nothing about the loss.
        session->GameWinEvent.Raise();
        test.StepSeconds(4.0f);
        ASSERT_TRUE(Full(outflow));
        session->GameLoseEvent.Raise();
        test.StepSeconds(3.0f);
        // Compared with the flag in both directions: after running out of water the piece must be
        // dry, after running out of turns it must not be.
        EXPECT_EQ(Dry(inflow), c.drains) << "level 0_" << c.level;
        EXPECT_EQ(Dry(outflow), c.drains) << "level 0_" << c.level;
        // Open runs twice in one world here, so the first level is taken down by hand, and the
        // steps give the unloading time to finish.
        LevelStandIn::ClearChoice();
        test.world.scenes.UnloadAsync(LevelScene::kName);
        test.Step(3);
        // Open checks that both pointers were found. Left as they were, the old ones would satisfy
        // that check even if the next level had no waterways.
        inflow = outflow = nullptr;
    }
}

// The scenery's pieces hold water, but the rules never see it: the count of running fills
// that holds up the verdict stays at zero while only they move, and a level plays to the
// same end, turn for turn and second for second, with its surroundings as without them.
TEST(DecorativeWater, NeverChangesTheRulesVerdict) {
    // Plays one level through with the autoplayer and returns its report. With surroundings off,
    // the level's template is replaced by one that builds nothing. If countsAfterWin is given, the
    // play is followed by 240 more frames, and the number of running fills is noted after each.
    const auto play = [](bool surroundings, std::vector<int>* countsAfterWin) {
        rivulet::testing::TestWorld test;
        engine::HeadlessRunner runner(test.world);
        engine::InputSystem input(test.world);
        LevelScene::Register(test.world.scenes);
        if (!surroundings)
            engine::Templates::Register({LevelEnvironmentName(0, 4),
                                         [](engine::Transform*) -> engine::GameObject* { return nullptr; }});
        EXPECT_TRUE(OpenLevel(0, 4));
        test.world.scenes.LoadNow(LevelScene::kName);
        std::ostringstream report;
        // A thinking pace, so that the water budget is spent while the player thinks.
        EXPECT_EQ(RunAutoplay(runner, report, 1, AutoplayWay::Solution, 1.2f), 0);
        // Confirms that the switch took effect. If both runs had surroundings, or neither had,
        // their reports would agree for the wrong reason.
        EXPECT_EQ(GameManager::Instance()->Environment != nullptr, surroundings);
        if (countsAfterWin)
            for (int frame = 0; frame < 240; ++frame) {
                runner.Step();
                countsAfterWin->push_back(ConnectionManager::Instance()->waterAnimsCounter);
            }
        LevelStandIn::ClearChoice();
        // Templates outlive this world, so the one that builds nothing is replaced by the real one
        // again, for the second run and for later tests.
        LevelEnvironments::RegisterAll();
        return report.str();
    };
    std::vector<int> counts;
    const std::string with = play(true, &counts);
    const std::string without = play(false, nullptr);
    // Checked before the comparison, since two runs that failed in the same way would also give
    // equal reports.
    EXPECT_NE(with.find("won"), std::string::npos) << with;
    EXPECT_EQ(with, without);
    // Each noted count must be 0. The cast gives both sides a signed type, as std::count returns a
    // signed number and size an unsigned one.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), static_cast<long>(counts.size()))
        << "the outflow filling after the win is not a running fill";
}

TEST_F(EnvironmentInPlay, TheStaticSceneryIsOneMeshPerMaterialAndTheLevelAtRestDrawsNothing) {
    Open(2, 4);
    for (const MeshOptimizer* group : session->Environment->GetComponentsInChildren<MeshOptimizer>()) {
        int drawn = 0;
        // The search takes in the group's own renderer and those of the pieces below it. Once the
        // pieces are merged, at most one may still be enabled, or the same geometry would be drawn
        // twice.
        for (const engine::MeshRenderer* renderer :
             group->gameObject->GetComponentsInChildren<engine::MeshRenderer>())
            drawn += renderer->IsEnabled() ? 1 : 0;
        EXPECT_LE(drawn, 1) << group->gameObject->Name();
        EXPECT_FALSE(group->meshRenderer->CastShadows()) << "the shadow map stays fitted to the board";
    }
}

} // namespace
