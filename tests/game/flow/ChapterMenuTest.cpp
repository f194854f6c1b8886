// The menu's content as a scene builder makes it: one landscape per chapter, each level's
// button joined to the one before by a path line that reaches from button to button, and
// islands dressed in the chapter materials the tuning record names. Built inside a scene
// build, where nothing (the tuning holder included) wakes before the build is over.
#include "game/widgets/WidgetWorld.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"
#include "game/flow/Chapter.h"
#include "game/flow/MenuLevelButton.h"
#include "game/scenes/ChapterMenu.h"
#include "game/scenes/ChapterMenuMaterials.h"
#include "game/widgets/SpriteLibrary.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

class ChapterMenuTest : public ::testing::Test {
protected:
    ChapterMenuTest() {
        for (const int levels : {5, 12, 1})
            asset.Chapters.push_back({"Chapter", levels, glm::vec3(0.0f)});
        world.world.scenes.Register("Menu content", [this](engine::Scene&) {
            parts = ChapterMenu::Build(asset, ChapterMenu::ViewFrom(world.camera->transform->Position(),
                                                                    world.camera->transform->Rotation()));
        });
        world.LoadScene("Menu content");
        world.StepSeconds(2.0f);
    }

    rivulet::testing::WidgetWorld world;
    ChaptersAsset asset;
    ChapterMenu::Parts parts;
};

TEST_F(ChapterMenuTest, EachChapterHasItsButtonsAndALineLeadingToEach) {
    ASSERT_EQ(parts.chapterList.size(), 3u);
    for (size_t c = 0; c < parts.chapterList.size(); ++c) {
        const Chapter& chapter = *parts.chapterList[c];
        ASSERT_EQ(chapter.levelButtons.size(), static_cast<size_t>(asset.Chapters[c].levelsCount));
        ASSERT_EQ(chapter.lineRenderers.size(), chapter.levelButtons.size());
        for (size_t i = 1; i < chapter.levelButtons.size(); ++i) {
            // The camera looks along z: a line's length on screen is its length in x and y.
            const glm::vec3 from = chapter.levelButtons[i - 1]->transform->Position();
            const glm::vec3 to = chapter.levelButtons[i]->transform->Position();
            const engine::Transform& line = *chapter.lineRenderers[i]->transform;
            EXPECT_NEAR(line.LossyScale().x * SpriteLibrary::kLineLength, glm::length(glm::vec2(to - from)),
                        1e-3f)
                << "chapter " << c << ", line " << i;
            EXPECT_NEAR(glm::length(glm::vec2(line.Position() - (from + to) * 0.5f)), 0.0f, 1e-3f);
        }
    }
}

TEST_F(ChapterMenuTest, IslandsWearTheChapterMaterialsTheTuningRecordNames) {
    const StyleAsset& style = Style::Instance()->style;
    ASSERT_FALSE(style.chaptersMatTop.empty());
    int islands = 0;
    for (const ChapterMenuMaterials* dressed : world.world.FindObjectsOfType<ChapterMenuMaterials>(true)) {
        const auto& materials = dressed->GetComponent<engine::MeshRenderer>()->SharedMaterials();
        ASSERT_EQ(materials.size(), 3u);
        EXPECT_EQ(materials[0], MaterialLibrary::Get(style.chaptersMatTop));
        EXPECT_EQ(materials[1], MaterialLibrary::Get(style.chaptersMatBottom));
        ++islands;
    }
    EXPECT_EQ(islands, 6) << "an island and a spring per chapter";
}

} // namespace
