// The start of the game and the switches between its scenes: what a fresh install opens,
// what later starts open, the session count, which loads tell their listeners, and how
// requests made during a fade fare.
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/camera/CameraMan.h"
#include "game/core/RecordNames.h"
#include "game/flow/PlayerNotice.h"
#include "game/flow/SceneLoadingHook.h"
#include "game/scenery/CloudsParticles.h"

#include <functional>
#include <gtest/gtest.h>

using namespace rivulet;
using rivulet::testing::GameRun;
using rivulet::testing::TestWorld;

namespace {

constexpr const char* kMenu = "Menu";
constexpr const char* kLevel = "LevelScene";

// Counts what a switch tells its listeners.
struct SwitchListener {
    // The handlers keep this object's address, so a listener must stay where it was built while
    // switches run. The loader and controller must exist already, which means after Boot.
    explicit SwitchListener(game::LevelLoader& loader, game::SceneController& controller) {
        loader.MenuLoadedEvent.Subscribe([this] { ++menuLoaded; });
        loader.LevelSceneLoadedEvent.Subscribe([this] { ++levelLoaded; });
        controller.AfterSceneLoad.Subscribe([this](const std::string& name) { afterLoad.push_back(name); });
    }
    int menuLoaded = 0;
    int levelLoaded = 0;
    std::vector<std::string> afterLoad;
};

TEST(SceneFlowTest, AFreshInstallOpensTheFirstLevelWithItsSceneryAndTheNextStartOpensTheMenu) {
    TestWorld install;
    // Registered before the first run so that the loader can find scenery for chapter 0, level 0.
    // The factory calls its object "Meadow scenery", yet the name checked below is the template's:
    // the instance goes by the name it was asked for.
    engine::Templates::Register({game::LevelEnvironmentName(0, 0), [](engine::Transform* parent) {
                                     return engine::GameObject::Create("Meadow scenery", parent);
                                 }});
    {
        // Each run has its own block, so the first world is gone before the second is built. Both
        // share the install, and GameRun's constructor reloads the key store, so the second start
        // sees only what the first one stored.
        GameRun first;
        first.Boot();
        // Boot only builds the start-up scene and its components start with the next frame, so a
        // listener added here is in place before the first content scene loads.
        SwitchListener listener(*game::LevelLoader::Instance(), *game::SceneController::Instance());
        ASSERT_TRUE(first.RunUntilSettled(kLevel));

        const game::LevelLoader& loader = *game::LevelLoader::Instance();
        EXPECT_EQ(loader.LevelNumber(), 0);
        EXPECT_EQ(game::SaveManager::Instance()->CurrentChapterNum(), 0);
        const auto level = loader.Level();
        ASSERT_TRUE(level);
        EXPECT_EQ(level->id.ChapterNum, 0);
        EXPECT_EQ(level->id.LevelNum, 0);
        ASSERT_NE(loader.environment(), nullptr) << "the scenery is found before the level scene starts";
        EXPECT_EQ(loader.environment()->Name(), "Levels_environments/level_0_0");
        EXPECT_FALSE(game::SaveManager::Instance()->FirstStart());
        // The fallback is 1, so reading 0 proves that the key was really written and not just
        // changed in memory by the save manager.
        EXPECT_EQ(engine::PersistentKeys::GetInt(game::Tags::FIRST_START, 1), 0);
        EXPECT_EQ(listener.levelLoaded, 0) << "the start-up load is not a switch";
        EXPECT_TRUE(listener.afterLoad.empty());
    }
    {
        GameRun second;
        second.Boot();
        SwitchListener listener(*game::LevelLoader::Instance(), *game::SceneController::Instance());
        ASSERT_TRUE(second.RunUntilSettled(kMenu));
        EXPECT_EQ(listener.menuLoaded, 0) << "the start-up load is not a switch";
        EXPECT_TRUE(listener.afterLoad.empty());
        EXPECT_EQ(game::SceneController::Instance()->FaderCanvasGroup->alpha, 0.0f);
    }
}

TEST(SceneFlowTest, EveryStartRaisesTheSessionCount) {
    TestWorld install;
    // Every pass builds and destroys a whole run on the same install, so the count can only grow
    // through the stored key.
    for (int start = 1; start <= 3; ++start) {
        GameRun run;
        run.Boot();
        // The start-up components start with the first frame, so the count is read only after one
        // step.
        run.Step();
        EXPECT_EQ(game::SaveManager::Instance()->SessionsCount(), start);
        EXPECT_EQ(engine::PersistentKeys::GetInt(game::Tags::SESSIONS_COUNT), start);
    }
}

TEST(SceneFlowTest, TheLoadingTextShowsTheWholePercentageOfTheDataBeingIn) {
    // Progress is measured against 0.9, cut down to a whole number and capped at 100: 0.45 / 0.9
    // gives 50, 0.5 / 0.9 is 55.6 and shows 55, and 1.0 would be 111 but shows 100.
    const std::vector<std::pair<float, std::string>> cases{{0.0f, "Loading 0"},
                                                           {0.45f, "Loading 50"},
                                                           {0.5f, "Loading 55"},
                                                           {0.9f, "Loading 100"},
                                                           {1.0f, "Loading 100"}};
    for (const auto& [progress, text] : cases)
        EXPECT_EQ(game::SceneController::LoadingText(progress), text) << "progress " << progress;
}

TEST(SceneFlowTest, TheLoadingTextsShowDuringTheFirstLoadOnlyAndAreOptional) {
    TestWorld install;
    GameRun run;
    run.Boot();
    game::SceneController& controller = *game::SceneController::Instance();
    std::vector<std::string> shown;
    // The condition also serves as a probe: it notes the visible text each time it is asked, and
    // ends the wait once the level has settled. A fresh install opens the level, not the menu.
    run.RunUntil([&] {
        if (controller.progressText->IsEnabled() && !controller.progressText->text.empty())
            shown.push_back(controller.progressText->text);
        return run.Settled(kLevel);
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Loading 0");
    EXPECT_FALSE(controller.progressText->IsEnabled());
    EXPECT_FALSE(controller.loadingTitle->IsEnabled());

    // Without texts a switch still goes through.
    controller.progressText.Reset();
    controller.loadingTitle.Reset();
    // Both text references are empty by now, so reaching the menu shows that a switch does not
    // depend on them.
    controller.FadeAndLoadScene(kMenu);
    EXPECT_TRUE(run.RunUntilSettled(kMenu));
}

class SceneSwitchTest : public ::testing::Test {
protected:
    // Brings every test to a settled menu. The first-start key is cleared before Boot, otherwise
    // the start would open the first level. The controller and loader are fetched last, because
    // the start-up scene has to be running for them to exist.
    SceneSwitchTest() {
        engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
        run.Boot();
        run.RunUntilSettled(kMenu);
        controller = game::SceneController::Instance();
        loader = game::LevelLoader::Instance();
    }

    // Frames until the fader rests, starting from a fade begun now.
    int FramesOfFade(float from, float to) {
        controller->FaderCanvasGroup->alpha = from;
        // StartRoutine runs the fade to its first wait at once, so isFading is already true when
        // the loop first asks. Otherwise the count would be 0.
        controller->StartRoutine(controller->Fade(to));
        int frames = 0;
        // The cap of 1000 frames keeps a fade that never ends from hanging the test.
        while (controller->isFading() && frames < 1000) {
            run.Step();
            ++frames;
        }
        return frames;
    }

    // Declared before the run, so the install is in place when GameRun reloads the key store, and
    // outlives it on the way down.
    TestWorld install;
    GameRun run;
    game::SceneController* controller = nullptr;
    game::LevelLoader* loader = nullptr;
};

TEST_F(SceneSwitchTest, AFadeTakesItsShareOfTheFadeDuration) {
    controller->FadeDuration = 1.0f;
    // The fader moves at a fixed speed, one full range per FadeDuration: from 0.5 to 1 takes half
    // a second, or 30 frames, and from 1 to 0 a full second, or 60. The tolerance of one and a
    // half frames allows for the steps at either end.
    EXPECT_NEAR(FramesOfFade(0.5f, 1.0f) * GameRun::kFrame, 0.5f, 1.5f * GameRun::kFrame);
    EXPECT_NEAR(FramesOfFade(1.0f, 0.0f) * GameRun::kFrame, 1.0f, 1.5f * GameRun::kFrame);
    EXPECT_FLOAT_EQ(controller->FaderCanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(controller->FaderCanvasGroup->blocksRaycasts) << "a resting fader lets pointers through";
}

TEST_F(SceneSwitchTest, TheFaderBlocksPointersWhileItFades) {
    controller->StartRoutine(controller->Fade(1.0f));
    // Checked before any frame is stepped: the fader blocks from the moment the fade starts, so no
    // tap slips in ahead of the first frame.
    EXPECT_TRUE(controller->FaderCanvasGroup->blocksRaycasts);
    run.RunUntil([&] { return !controller->isFading(); });
    EXPECT_FALSE(controller->FaderCanvasGroup->blocksRaycasts);
}

TEST_F(SceneSwitchTest, ASwitchFadesOutTellsItsListenersInOrderAndFadesBackIn) {
    SwitchListener listener(*loader, *controller);
    std::vector<std::string> unloads;
    controller->BeforeSceneUnload.Subscribe([&](const std::string& name) { unloads.push_back(name); });
    // Starts at a value the fader never has, so the check for 1 also fails if the unload event was
    // not raised.
    float alphaAtUnload = -1.0f;
    controller->BeforeSceneUnload.Subscribe(
        [&](const std::string&) { alphaAtUnload = controller->FaderCanvasGroup->alpha; });

    controller->FadeAndLoadScene(kLevel);
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    // Exactly one unload is expected: the menu goes, while the start-up scene that holds the
    // controller stays loaded.
    EXPECT_EQ(unloads, std::vector<std::string>{kMenu});
    EXPECT_FLOAT_EQ(alphaAtUnload, 1.0f) << "the old scene goes only behind an opaque fader";
    EXPECT_EQ(listener.afterLoad, std::vector<std::string>{kLevel});
    EXPECT_EQ(listener.levelLoaded, 1);
    EXPECT_EQ(run.world->scenes.GetSceneByName(kMenu), nullptr) << "one content scene at a time";
    EXPECT_FLOAT_EQ(controller->FaderCanvasGroup->alpha, 0.0f);
}

TEST_F(SceneSwitchTest, ARequestDuringASwitchWaitsForItAndOneForTheSameSceneIsDropped) {
    SwitchListener listener(*loader, *controller);
    controller->FadeAndLoadScene(kLevel);
    // Ten frames put the second request inside the fade-out, with the level already the target of
    // the switch.
    run.Step(10);
    ASSERT_TRUE(controller->isFading());
    controller->FadeAndLoadScene(kLevel);
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    // Three more seconds give a wrongly kept second request time to run and show up as another
    // load.
    run.StepSeconds(3.0f);
    EXPECT_EQ(listener.afterLoad, std::vector<std::string>{kLevel}) << "the same scene is not loaded twice";

    // Asked for while the level loads, the menu follows once the level is in.
    controller->FadeAndLoadScene(kMenu);
    ASSERT_TRUE(run.RunUntil([&] { return run.world->scenes.GetSceneByName(kMenu) == nullptr; }));
    // The next request has to arrive while the menu is still the target. It differs from that
    // target, so it is kept and follows the menu, which gives three loads in all: level, menu,
    // level.
    ASSERT_TRUE(run.RunUntil([&] { return controller->Switching() && controller->SwitchTarget() == kMenu; }));
    controller->FadeAndLoadScene(kLevel);
    // Waits for the third load before waiting for rest, so the earlier stay in the level cannot be
    // taken for the final one.
    ASSERT_TRUE(run.RunUntil([&] { return listener.afterLoad.size() == 3; }));
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    run.StepSeconds(3.0f);
    EXPECT_EQ(listener.afterLoad, (std::vector<std::string>{kLevel, kMenu, kLevel}));
    EXPECT_EQ(run.world->scenes.LoadedScenes().size(), 2u) << "the start-up scene and the level";
}

// Back always leads out of a level, whatever moment it is pressed at: the fade towards the
// level, the level's own fade in, a restart's fade, or play. The way out ends in the menu
// with the clouds gone and the camera at the menu's size, and the game does not quit.
TEST_F(SceneSwitchTest, BackLeavesALevelAtAnyMoment) {
    // Relies on the menu being active, which holds for each moment because the one before it has
    // ended there.
    const auto inLevel = [&] {
        loader->StartLevel(nullptr, 0, 1);
        ASSERT_TRUE(run.RunUntilSettled(kLevel));
    };
    struct Moment {
        const char* what;
        // Brings the game to the moment at which Back is pressed. It returns nothing, as gtest's
        // ASSERT macros require of the function they stand in.
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"while the menu fades towards the level",
         [&] {
             loader->StartLevel(nullptr, 0, 1);
             // StartLevel may not begin the fade at once, so the test waits for it and then goes
             // ten frames in, with the menu still active behind the fader.
             ASSERT_TRUE(run.RunUntil([&] { return controller->isFading(); }));
             run.Step(10);
             ASSERT_EQ(run.ActiveScene(), kMenu);
         }},
        {"while the level fades in",
         [&] {
             loader->StartLevel(nullptr, 0, 1);
             // The level becomes active before the screen has cleared, so five frames later its
             // fade-in is still running.
             ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == kLevel; }));
             run.Step(5);
             ASSERT_TRUE(controller->isFading());
         }},
        {"during a restart's fade",
         [&] {
             inLevel();
             game::GameManager::Instance()->OnClickRestart();
             run.Step(20);
             ASSERT_TRUE(controller->isFading());
         }},
        {"in play",
         [&] {
             inLevel();
             game::GameManager::Instance()->SetGameRunning(true);
         }},
    };
    // Fetched once for all moments: the camera man is not part of the scenes being switched.
    game::CameraMan& camera = *loader->cameraMan();
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        // The quit request is static and outlasts a moment, so it is cleared before each one.
        engine::Application::ResetQuit();
        moment.reach();
        run.PressBack();
        EXPECT_FALSE(engine::Application::QuitRequested());
        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == kMenu && run.Settled(kMenu); }, 1800));
        // Four more seconds catch what might arrive late. In the first moment the menu is active
        // all along, and only this wait shows that the level does not follow after all.
        run.StepSeconds(4.0f);
        EXPECT_EQ(run.ActiveScene(), kMenu);
        EXPECT_FLOAT_EQ(controller->FaderCanvasGroup->alpha, 0.0f);
        EXPECT_EQ(camera.clouds()->AliveParticles(), 0) << "the clouds have gone";
        EXPECT_NEAR(camera.mainCamera->OrthographicSize(), game::CameraMan::kMenuSize * camera.cameraRate(),
                    1e-3f);
    }
}

TEST_F(SceneSwitchTest, TheBackKeyQuitsInTheMenuLeavesTheLevelAndDoesNothingElsewhere) {
    engine::Application::ResetQuit();
    run.PressBack();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Clears the quit asked for in the menu, or the checks in the other scenes would still see it.
    engine::Application::ResetQuit();

    loader->StartLevel(nullptr, 0, 1);
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    run.PressBack();
    EXPECT_FALSE(engine::Application::QuitRequested());
    // Two frames after the key the way out may not have begun, so this waits for a fade first and
    // for the menu after that.
    EXPECT_TRUE(run.RunUntilSwitchedTo(kMenu));

    controller->FadeAndLoadScene(game::Tags::SCENE_GENERATION_ROOM.data());
    ASSERT_TRUE(run.RunUntilSettled(game::Tags::SCENE_GENERATION_ROOM.data()));
    run.PressBack();
    // Long enough for a switch to have begun and changed the scene, had the key asked for one.
    run.StepSeconds(3.0f);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(run.ActiveScene(), game::Tags::SCENE_GENERATION_ROOM);
}

TEST_F(SceneSwitchTest, ALevelWhoseRecordIsMissingSendsThePlayerBackToTheMenuWithANotice) {
    engine::LogCapture log;
    SwitchListener listener(*loader, *controller);
    loader->StartLevel(nullptr, 0, 99);
    // The menu is already active and at rest here, so waiting only for it to settle could succeed
    // before anything happened. RunUntilSwitchedTo first waits for the fade to begin.
    ASSERT_TRUE(run.RunUntilSwitchedTo(kMenu));
    EXPECT_EQ(listener.levelLoaded, 0);
    EXPECT_EQ(listener.menuLoaded, 1) << "the menu arrives as after any switch";
    EXPECT_TRUE(log.Contains("\"Level_0_99\" is missing"));
    bool errorLogged = false;
    for (const auto& line : log.Lines())
        errorLogged |= line.level == engine::LogLevel::Error;
    EXPECT_TRUE(errorLogged);
    ASSERT_NE(game::PlayerNotice::Instance(), nullptr);
    EXPECT_EQ(game::PlayerNotice::Instance()->Shown(), game::LevelLoader::kLevelMissingNotice);
    // The notice stays for its show time and then fades; the extra tenth of a second carries the
    // test past the end of both.
    run.StepSeconds(game::PlayerNotice::kShowSeconds + game::PlayerNotice::kFadeSeconds + 0.1f);
    EXPECT_EQ(game::PlayerNotice::Instance()->Shown(), "") << "the notice goes away by itself";
}

TEST_F(SceneSwitchTest, StartingALevelStoresItsNumberAndChapterAtOnce) {
    loader->StartLevel(nullptr, 0, 3);
    // No frame is stepped between the start and these checks, so the number and chapter must be
    // stored by StartLevel itself and not by the switch that follows.
    EXPECT_EQ(loader->LevelNumber(), 3);
    EXPECT_EQ(game::SaveManager::Instance()->CurrentChapterNum(), 0);
    EXPECT_TRUE(loader->IsLastLevelAtChapter() == false);
    // Levels count from 0, so the last of a chapter with five levels is number 4.
    loader->SetLevelNumber(loader->chaptersAsset.Chapters[0].levelsCount - 1);
    EXPECT_TRUE(loader->IsLastLevelAtChapter());
    // Puts back the number that was asked for, so the switch goes on with level 3 and not with the
    // chapter's last level.
    loader->SetLevelNumber(3);
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    ASSERT_TRUE(loader->Level());
    EXPECT_EQ(loader->Level()->id.LevelNum, 3);
    // This test registers no scenery template for level 3, and the load has to go through with a
    // null environment.
    EXPECT_EQ(loader->environment(), nullptr) << "a level without scenery";
}

} // namespace

namespace {

TEST_F(SceneSwitchTest, TheFadeBackInTakesTheWholeFadeDuration) {
    // The new scene's activation and the end of the switch both fade the screen in; the
    // second takes over from the first, so the two never add up to twice the speed.
    controller->FadeAndLoadScene(kLevel);
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == kLevel; }));
    int frames = 0;
    // Counts by the fader's alpha, so the handover from one fade to the other does not end the
    // count. Two fades adding up would clear the screen in about half of FadeDuration and miss the
    // tolerance of two and a half frames.
    while (controller->FaderCanvasGroup->alpha > 0.0f && frames < 1000) {
        run.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * GameRun::kFrame, controller->FadeDuration, 2.5f * GameRun::kFrame);
}

} // namespace

namespace {

TEST(SceneFlowTest, AFreshInstallWithoutItsFirstLevelOpensTheMenuWithANotice) {
    TestWorld install;
    // The game's content without any level record.
    const std::filesystem::path content = install.DataFolder() / "content";
    std::filesystem::create_directories(content);
    for (const char* record : {"Chapters.json", "Style.json"})
        std::filesystem::copy_file(engine::Resources::Root() / record, content / record);
    // Comes after the copying, which reads its source files from the root that was set until then.
    engine::Resources::SetRoot(content);
    engine::LogCapture log;
    {
        GameRun run;
        run.Boot();
        EXPECT_TRUE(run.RunUntilSettled(kMenu));
        EXPECT_TRUE(log.Contains("\"Level_0_0\" is missing"));
        EXPECT_EQ(game::PlayerNotice::Instance()->Shown(), game::LevelLoader::kLevelMissingNotice);
        // The first start counts as used up even though its level could not be opened.
        EXPECT_FALSE(game::SaveManager::Instance()->FirstStart());
    }
    // The resource root is shared by the whole process. It is reset only once the run in the block
    // above has ended, so later tests do not read from this test's folder.
    engine::Resources::SetRoot({});
}

} // namespace

namespace {

TEST_F(SceneSwitchTest, AnotherSceneLoadedDuringASwitchDoesNotTakeItsPlace) {
    controller->FadeAndLoadScene(kLevel);
    // The menu being gone means that the switch is past its unload and on its way to the level,
    // the moment at which another scene could be mistaken for the awaited one.
    ASSERT_TRUE(run.RunUntil([&] { return run.world->scenes.GetSceneByName(kMenu) == nullptr; }));
    // Loads straight through the world's scenes, past the controller, which therefore has no
    // request for this scene.
    run.world->scenes.LoadNow(game::Tags::SCENE_GENERATION_ROOM.data());
    ASSERT_TRUE(run.RunUntilSettled(kLevel));
    EXPECT_EQ(run.ActiveScene(), kLevel);
}

} // namespace

namespace {

// Records which hook ran.
class HookOwner : public engine::Behaviour {
public:
    // The name is taken by value because a coroutine may outlive its caller's arguments. With
    // nothing to wait for, it finishes inside StartRoutine, so the checks need no frame steps.
    engine::Routine Prepare(std::string sceneName) {
        prepared.push_back(sceneName);
        co_return;
    }
    std::vector<std::string> prepared;
};

TEST(SceneLoadingHookTest, OnlyTheLastLiveSubscriberPreparesTheScene) {
    TestWorld world;
    auto* first = engine::GameObject::Create("First")->AddComponent<HookOwner>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    auto* secondOwner = second->AddComponent<HookOwner>();
    game::SceneLoadingHook hook;
    EXPECT_FALSE(hook.Run("Menu").Valid()) << "nobody subscribed: an empty routine";

    hook.Subscribe(first, &HookOwner::Prepare);
    hook.Subscribe(secondOwner, &HookOwner::Prepare);
    // Whoever starts the routine only drives it: the first owner runs it here, but the name ends
    // up with the second, which subscribed last.
    first->StartRoutine(hook.Run("LevelScene"));
    EXPECT_TRUE(first->prepared.empty());
    EXPECT_EQ(secondOwner->prepared, std::vector<std::string>{"LevelScene"});

    // Deletes the object at once and not at the end of a frame, as no frame is stepped before the
    // hook runs again. The hook then falls back to the subscriber before it.
    engine::DestroyImmediate(second);
    first->StartRoutine(hook.Run("Menu"));
    EXPECT_EQ(first->prepared, std::vector<std::string>{"Menu"}) << "a deleted subscriber is passed over";

    // With the first one removed only the deleted subscriber could be left, and that one no longer
    // counts.
    hook.Unsubscribe(first, &HookOwner::Prepare);
    EXPECT_FALSE(hook.HasSubscribers());
}

} // namespace
