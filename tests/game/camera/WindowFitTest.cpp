// The camera follows the window: resized between wide, tall and square shapes again and
// again, the board of a level (its corners with the ring, and the outlet) stays inside the
// picture with a margin and clear of the overlay's buttons and level line, and the menu's
// level buttons stay inside it, as do its chapter chips, clear of its heading; every shape
// frames the same as a game started in it. A resize draws the picture once and the resting
// level draws nothing after it.
// Everything is measured from the camera and the board's bounds, headless.

#include "game/flow/RealGame.h"
#include "game/hud/ModePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/camera/CameraMan.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/MenuLevelButton.h"
#include "game/scenes/BoardBounds.h"
#include "game/scenes/ChapterMenu.h"
#include "game/scenes/ChapterMenuTitle.h"
#include "game/scenes/LevelScene.h"
#include "game/widgets/AnimatableObject.h"
#include "game/widgets/MenuButtons.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace rivulet;
using rivulet::testing::RealGame;

constexpr glm::ivec2 kWide{1280, 720};
constexpr glm::ivec2 kTall{720, 1280};
constexpr glm::ivec2 kSquare{900, 900};
const std::vector<glm::ivec2> kShapes{kWide, kTall, kSquare, kTall, kWide, kSquare, kWide, kTall};
// Of the picture's width and height, on every side.
constexpr float kMargin = 0.03f;

// Puts the screen back for the tests that follow, whatever happened.
struct ScreenSize {
    explicit ScreenSize(glm::ivec2 size) { engine::Screen::SetSize(size); }
    ~ScreenSize() { engine::Screen::SetSize(kWide); }
};

glm::vec2 OnPicture(glm::vec3 point) {
    return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(point)) / glm::vec2(engine::Screen::Size());
}

void ExpectInside(const std::vector<glm::vec3>& points, const std::string& what) {
    for (const glm::vec3& point : points) {
        const glm::vec2 at = OnPicture(point);
        EXPECT_TRUE(at.x >= kMargin && at.y >= kMargin && at.x <= 1.0f - kMargin && at.y <= 1.0f - kMargin)
            << what << " at " << at.x << ", " << at.y;
    }
}

std::vector<glm::vec3> BoardCorners() {
    const auto corners = game::BoardBounds::Of(*game::BoardManager::Instance()).Corners();
    return {corners.begin(), corners.end()};
}

std::vector<glm::vec3> Outlets() {
    std::vector<glm::vec3> outlets;
    for (const game::ModuleConnector* exit :
         engine::World::Current().FindObjectsOfType<game::ModuleConnector>())
        if (exit->IsFinal) outlets.push_back(exit->transform->Position());
    return outlets;
}

// The overlay's corner buttons and its level line, in shares of the picture.
std::vector<std::pair<glm::vec2, glm::vec2>> OverlayAreas() {
    std::vector<std::pair<glm::vec2, glm::vec2>> areas;
    for (const engine::Canvas* canvas : engine::Canvas::InDrawOrder(engine::World::Current())) {
        if (canvas->gameObject->Name() != "Level controls") continue;
        const glm::vec2 screen(engine::Screen::Size());
        for (const char* name : {"Back", "Undo", "Hint", "Level line"})
            for (engine::Transform* child : canvas->transform->Children())
                if (child->gameObject->Name() == name) {
                    const auto* rect = child->gameObject->GetComponent<engine::RectTransform>();
                    const engine::OverlayRect placed =
                        canvas->ToScreen(rect->Place(canvas->RootRect(screen)), screen);
                    areas.emplace_back(placed.min / screen, placed.max / screen);
                }
    }
    return areas;
}

void ExpectBoardClearOfTheOverlay() {
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const glm::vec3& corner : BoardCorners()) {
        low = glm::min(low, OnPicture(corner));
        high = glm::max(high, OnPicture(corner));
    }
    const auto areas = OverlayAreas();
    ASSERT_EQ(areas.size(), 4u);
    for (const auto& [min, max] : areas)
        EXPECT_FALSE(low.x < max.x && min.x < high.x && low.y < max.y && min.y < high.y)
            << "the board under an overlay control at " << min.x << ", " << min.y;
}

// A box that faces the camera, from `min` to `max` about `centre` along the camera's right
// and up, as shares of the picture.
struct Box {
    glm::vec2 min;
    glm::vec2 max;
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    bool Contains(glm::vec2 point) const {
        return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
    }
};

Box FacingBox(glm::vec3 centre, glm::vec2 min, glm::vec2 max) {
    const engine::Transform& eye = *engine::Camera::Main()->transform;
    const glm::vec2 a = OnPicture(centre + eye.Right() * min.x + eye.Up() * min.y);
    const glm::vec2 b = OnPicture(centre + eye.Right() * max.x + eye.Up() * max.y);
    return {glm::min(a, b), glm::max(a, b)};
}

Box FacingBox(glm::vec3 centre, glm::vec2 half) {
    return FacingBox(centre, -half, half);
}

// Beside the board (not pinned above it on a tall window) the mode panel leaves the pools of
// the spring and the outlets in view.
void ExpectPoolsClearOfTheModePanel() {
    const game::ModePanel* panel = engine::World::Current().FindObjectOfType<game::ModePanel>();
    ASSERT_NE(panel, nullptr);
    const Box face =
        FacingBox(panel->transform->Position(), game::ModePanel::kFaceMin, game::ModePanel::kFaceMax);
    const std::vector<glm::vec3> pools = game::ModePanel::Pools();
    ASSERT_GE(pools.size(), 2u) << "a spring and an outlet";
    for (const glm::vec3& pool : pools) {
        const glm::vec2 seen = OnPicture(pool);
        EXPECT_FALSE(face.Contains(seen)) << "a pool under the mode panel at " << seen.x << ", " << seen.y;
    }
}

float CameraSize() {
    return engine::Camera::Main()->OrthographicSize();
}

// The camera's size once a level has settled in a game started on a window of `size`.
float FreshStartSize(glm::ivec2 size, int chapter, int level) {
    ScreenSize screen(size);
    RealGame game;
    game::StartupScene::OpenAtStart(game::LevelScene::kName, chapter, level);
    game.install.world.scenes.LoadNow(game::StartupScene::kName);
    EXPECT_TRUE(game.RunUntil([&] { return game.Playing() && game.Settled(); }));
    return CameraSize();
}

struct LevelCase {
    const char* what;
    int chapter;
    int level;
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.what;
}

class WindowFitTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WindowFitTest, TheBoardStaysInTheWindowWhateverItsShape) {
    const LevelCase level = GetParam();
    std::vector<float> fresh;
    for (const glm::ivec2 shape : {kWide, kTall, kSquare})
        fresh.push_back(FreshStartSize(shape, level.chapter, level.level));

    ScreenSize screen(kWide);
    RealGame game;
    game::StartupScene::OpenAtStart(game::LevelScene::kName, level.chapter, level.level);
    game.install.world.scenes.LoadNow(game::StartupScene::kName);
    ASSERT_TRUE(game.RunUntil([&] { return game.Playing() && game.Settled(); }));
    for (const glm::ivec2 shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        engine::Screen::SetSize(shape);
        game.Step(2);
        ExpectInside(BoardCorners(), "a corner of the board");
        ExpectInside(Outlets(), "the outlet");
        ExpectBoardClearOfTheOverlay();
        if (shape != kTall) ExpectPoolsClearOfTheModePanel();
        const size_t which = shape == kWide ? 0 : shape == kTall ? 1 : 2;
        EXPECT_NEAR(CameraSize(), fresh[which], 1e-3f) << "framed as a game started in this shape";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowFitTest,
                         ::testing::Values(LevelCase{"a first-chapter board", 0, 5},
                                           LevelCase{"the largest board", 5, 14}),
                         [](const auto& info) {
                             return std::string(info.param.level == 5 ? "Small" : "Largest");
                         });

TEST(WindowFit, TheMenusLevelButtonsStayInTheWindowWhateverItsShape) {
    ScreenSize screen(kWide);
    RealGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_EQ(game.ActiveScene(), game::MenuScene::kName);
    game.StepSeconds(2.0f);
    const game::ChapterSelector* selector =
        engine::World::Current().FindObjectOfType<game::ChapterSelector>();
    ASSERT_NE(selector, nullptr);
    for (const glm::ivec2 shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        engine::Screen::SetSize(shape);
        game.Step(2);
        std::vector<glm::vec3> buttons;
        for (const game::MenuLevelButton* button :
             engine::World::Current().FindObjectsOfType<game::MenuLevelButton>())
            if (button->chapterNumber == selector->chapter) buttons.push_back(button->transform->Position());
        ASSERT_FALSE(buttons.empty());
        ExpectInside(buttons, "a level button");
    }
}

// Every chapter chip inside the picture and the heading clear of the button row, on the
// first and the last chapter (the row slides between them) and in every shape.
TEST(WindowFit, TheMenusChapterRowFitsAndItsHeadingKeepsClearOfItsButtons) {
    ScreenSize screen(kWide);
    RealGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_EQ(game.ActiveScene(), game::MenuScene::kName);
    game.StepSeconds(2.0f);
    engine::World& world = engine::World::Current();
    game::ChapterSelector* selector = world.FindObjectOfType<game::ChapterSelector>();
    const game::ChapterIndicators* row = world.FindObjectOfType<game::ChapterIndicators>();
    const game::ChapterMenuTitle* title = world.FindObjectOfType<game::ChapterMenuTitle>();
    const game::MenuButtons* buttons = world.FindObjectOfType<game::MenuButtons>();
    ASSERT_TRUE(selector && row && title && title->text && buttons);
    ASSERT_GE(row->indicators.size(), 6u);
    const int last = selector->TotalChaptersCount() - 1;
    for (const glm::ivec2 shape : kShapes) {
        engine::Screen::SetSize(shape);
        for (const int chapter : {0, last}) {
            SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y) + ", chapter " +
                         std::to_string(chapter));
            selector->SetChapter(chapter, true);
            game.StepSeconds(1.5f);
            for (const engine::Transform* chip : row->indicators) {
                const float half = row->chipHalfWidth * chip->LossyScale().x;
                const Box box = FacingBox(chip->Position(), glm::vec2(half));
                EXPECT_TRUE(box.min.x >= 0.0f && box.min.y >= 0.0f && box.max.x <= 1.0f && box.max.y <= 1.0f)
                    << chip->gameObject->Name() << " from " << box.min.x << " to " << box.max.x;
            }
            const engine::TextMesh& heading = *title->text;
            const Box headingBox = FacingBox(heading.transform->Position(),
                                             heading.LocalSize() * 0.5f * heading.transform->LossyScale().x);
            for (const engine::GameObject* button :
                 {buttons->cloudSaves.get(), buttons->sound.get(), buttons->rate.get()})
                if (button && button->ActiveInHierarchy()) {
                    EXPECT_FALSE(headingBox.Overlaps(FacingBox(
                        button->transform.Position(),
                        glm::vec2(game::ChapterMenu::kControlRadius * button->transform.LossyScale().x))))
                        << "the heading over " << button->Name();
                }
        }
    }
}

// A won level's stars rise into place from below; they stand high enough that the island's
// grass never covers them, from the first frame of the rise.
TEST(WindowFit, TheMenusStarsRiseAboveTheGrass) {
    ScreenSize screen(kWide);
    RealGame game;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(2.0f);
    const game::ChapterSelector* selector =
        engine::World::Current().FindObjectOfType<game::ChapterSelector>();
    ASSERT_NE(selector, nullptr);
    int seen = 0;
    for (const game::Chapter* chapter : engine::World::Current().FindObjectsOfType<game::Chapter>(true))
        for (const engine::Ref<game::MenuLevelButton>& button : chapter->levelButtons) {
            const engine::Transform& stars = *button->transform->GetChild(1);
            const float grass = chapter->transform->Position().y;
            EXPECT_GT(stars.Position().y - game::AnimatableObject::kRise, grass)
                << "chapter " << chapter->chapterNumber << ", level " << button->levelNumber;
            ++seen;
        }
    EXPECT_GE(seen, 15);
}

// A resize costs one whole picture; a resting level draws nothing once it is drawn.
TEST(WindowFit, AResizeDrawsTheWholePictureOnceAndThenNothing) {
    ScreenSize screen(kWide);
    RealGame game;
    ASSERT_TRUE(game.Boot());
    // A level past the guided chapter, whose hand would move.
    ASSERT_TRUE(game.Open(1, 0));
    game.StepSeconds(12.0f);
    const uint64_t rest = game.runner.Renderer().FramesDrawn();
    game.Step(100);
    ASSERT_EQ(game.runner.Renderer().FramesDrawn(), rest) << "the level rests before the resize";
    for (const glm::ivec2 shape : {kTall, kSquare, kWide}) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        const uint64_t before = game.runner.Renderer().FramesDrawn();
        engine::Screen::SetSize(shape);
        game.Step();
        EXPECT_TRUE(game.runner.Renderer().LastFrame().damage.full);
        game.Step(100);
        EXPECT_EQ(game.runner.Renderer().FramesDrawn() - before, 1u);
    }
}

} // namespace
