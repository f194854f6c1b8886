// The menu and a level at both quality levels, drawn offscreen as a player sees them.
// Full quality adds the shadows, smooths the edges of shapes and shades the channels a
// little darker.
// With RIVULET_PICTURES_DIR set the pictures are written there as
// "<scene>-q<level>.png" (docs/screenshots/quality holds them beside the ones the
// renderer drew before its frame work, "<scene>-q<level>-before.png").
#include "support/Pictures.h"
#include "support/TestWorld.h"

#include "engine/app/Screenshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "game/core/Style.h"
#include "game/progress/Tags.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <gtest/gtest.h>

using namespace rivulet;

namespace {

// Holds the look of one quality level whatever the start-up's own measurement decides.
class QualityHolder : public engine::Behaviour {
public:
    int level = 1;

protected:
    void LateUpdate() override { game::Style::Instance()->ApplyQualityLevel(level); }
};

engine::Image Picture(const std::string& scene, int quality, int frames) {
    rivulet::testing::TestWorld install;
    engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
    game::StartupScene::Register(install.world.scenes);
    game::MenuScene::Register(install.world.scenes);
    game::RegisterGameScenes(install.world);
    engine::GameObject::Create("Quality")->AddComponent<QualityHolder>()->level = quality;
    engine::ScreenshotOptions options;
    options.scene = scene;
    options.frames = frames;
    auto image = engine::RenderOffscreen(install.world, options);
    if (!image) {
        ADD_FAILURE() << image.error().message;
        return {};
    }
    return std::move(image).value();
}

// Share of pixels whose colour differs by more than a few levels.
double ChangedShare(const engine::Image& a, const engine::Image& b) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
            if (d.x + d.y + d.z > 12) ++changed;
        }
    return static_cast<double>(changed) / (a.width * a.height);
}

TEST(QualityPictures, BothLevelsDrawTheSceneAndFullQualityLooksDifferent) {
    const struct {
        const char* name;
        std::string scene;
        int frames;
    } shots[] = {{"menu", game::StartupScene::kName, 300}, {"level", game::LevelScene::kName, 400}};
    for (const auto& shot : shots) {
        if (shot.scene == game::LevelScene::kName) {
            ASSERT_TRUE(game::OpenLevel(0, 2));
        }
        const engine::Image low = Picture(shot.scene, 0, shot.frames);
        const engine::Image full = Picture(shot.scene, 1, shot.frames);
        game::LevelStandIn::ClearChoice();
        if (low.Empty() || full.Empty()) GTEST_SKIP() << "no offscreen GL here";
        rivulet::testing::KeepPicture(low, std::string(shot.name) + "-q0");
        rivulet::testing::KeepPicture(full, std::string(shot.name) + "-q1");
        const double changed = ChangedShare(low, full);
        EXPECT_GT(changed, 0.001) << shot.name << ": the quality levels look alike";
    }
}

} // namespace
