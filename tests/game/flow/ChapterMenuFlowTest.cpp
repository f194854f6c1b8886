// The menu in the running game, with the mouse only: a returning player picks an open level
// on the carousel and it opens; the level's back button leads back to the menu, where a
// passed level can be played again. Real start-up, menu and level scenes, real pointer path.
#include "support/TestWorld.h"

#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/MenuLevelButton.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/widgets/BackButton.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Plays one long path through start-up, menu and level scenes with synthetic mouse events, waiting
// for each scene to settle before the next click. The constructor stores a progress record,
// registers the scenes and loads start-up; from there the scenes change by themselves or by a
// click. Click takes a raw pixel, and two overloads work that pixel out: through the camera for
// things on the carousel, through the canvas layout for interface buttons.
class ChapterMenuFlowTest : public ::testing::Test {
protected:
    ChapterMenuFlowTest() {
        engine::Screen::SetSize({1280, 720});
        // The first-start key and the save are written before the start-up scene loads, so loading
        // already finds a returning player: levels 0 and 1 passed with three and two stars, level
        // 2 open.
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        Saves saves;
        saves.ChaptersData =
            ChaptersList{{{LevelStateEnum::ThreeStars, LevelStateEnum::TwoStars, LevelStateEnum::Open}, ""}};
        SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME);
        StartupScene::Register(install.world.scenes);
        MenuScene::Register(install.world.scenes);
        RegisterGameScenes(install.world);
        install.LoadScene(StartupScene::kName);
    }

    // The scene's name alone is not enough, because a fade may still be running once the scene is
    // active. The null checks let this be asked while there is no active scene or controller.
    bool Settled(const char* scene) const {
        const engine::Scene* active = install.world.scenes.ActiveScene();
        const SceneController* controller = SceneController::Instance();
        return active && active->Name() == scene && controller && !controller->isFading();
    }
    bool RunUntilSettled(const char* scene) {
        return install.RunUntil([&] { return Settled(scene); }, 1200);
    }

    // Press and release go into separate steps, so the running game sees the button held for a
    // frame before it is let go.
    void Click(glm::vec2 pixel) {
        input.MouseMoved(pixel);
        input.MouseButton(true, pixel);
        install.Step();
        input.MouseButton(false, pixel);
        install.Step();
    }
    void Click(const engine::Transform& onCarousel) {
        Click(glm::vec2(engine::Camera::Main()->WorldToScreenPoint(onCarousel.Position())));
    }
    void Click(const engine::UiButton& button) {
        const engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
        // The layout is computed from the current screen size on each call; the click lands in the
        // middle of the button, so a box from 100 to 300 is hit at 200.
        const engine::CanvasLayout layout(*canvas, glm::vec2(engine::Screen::Size()));
        const engine::CanvasElement* element = layout.Find(button.gameObject);
        ASSERT_TRUE(element) << button.Name() << " is not laid out";
        Click((element->pixels.min + element->pixels.max) * 0.5f);
    }

    // Looked up afresh on each call, since the test leaves the menu and loads it again. A level
    // number outside the chapter throws from at().
    MenuLevelButton& LevelButton(int level) const {
        const Chapter* chapter = install.world.FindObjectOfType<Chapter>();
        return *chapter->levelButtons.at(static_cast<size_t>(level));
    }

    // Must stay ahead of input, which is constructed from its world and has to be destroyed before
    // it.
    rivulet::testing::TestWorld install;
    engine::InputSystem input{install.world};
};

TEST_F(ChapterMenuFlowTest, APlayerPicksLevelsOnTheCarouselAndComesBackWithTheBackButton) {
    ASSERT_TRUE(RunUntilSettled("Menu"));
    install.StepSeconds(1.0f); // the camera settles on the menu
    ASSERT_EQ(LevelButton(2).buttonState, LevelStateEnum::Open);
    Click(*LevelButton(2).transform);
    ASSERT_TRUE(RunUntilSettled("LevelScene")) << "the open level opens";
    EXPECT_EQ(LevelLoader::Instance()->LevelNumber(), 2);

    const BackButton* back = install.world.FindObjectOfType<BackButton>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(install.RunUntil([&] { return back->button->IsInteractable(); }, 600));
    Click(*back->button);
    ASSERT_TRUE(RunUntilSettled("Menu")) << "the back button leads to the menu";

    install.StepSeconds(1.0f);
    const ChapterIndicators* row = install.world.FindObjectOfType<ChapterIndicators>();
    Click(*row->indicators.front());
    EXPECT_EQ(install.world.FindObjectOfType<ChapterSelector>()->GetActiveChapter(), 0);
    // The slide must be over before the level button's position is turned into a pixel, or the
    // click would aim at a place the button has already left.
    install.StepSeconds(1.5f);
    Click(*LevelButton(0).transform);
    ASSERT_TRUE(RunUntilSettled("LevelScene")) << "a passed level can be played again";
    EXPECT_EQ(LevelLoader::Instance()->LevelNumber(), 0);
}

} // namespace
