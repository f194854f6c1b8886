// The clouds as a player sees them, drawn offscreen by the real renderer: at their peak
// they hide most of the frame, and once the sky counts as clear most of it shows again.
// The pictures are kept beside the test (clouds-*.png) for a person to look at.
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/app/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/camera/CameraMan.h"
#include "game/scenery/CloudsParticles.h"

#include <gtest/gtest.h>

using namespace rivulet;
using rivulet::testing::GameRun;

namespace {

// Cloud white: bright and nearly grey; the sky behind is a clear pastel blue.
bool IsCloud(glm::u8vec4 pixel) {
    const int low = std::min({int(pixel.x), int(pixel.y), int(pixel.z)});
    const int high = std::max({int(pixel.x), int(pixel.y), int(pixel.z)});
    return low >= 228 && high - low <= 18;
}

float CloudCover(const engine::Image& image) {
    int clouds = 0;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4)
            clouds += IsCloud(image.At(x, y)) ? 1 : 0;
    return static_cast<float>(clouds) /
           static_cast<float>(((image.height + 3) / 4) * ((image.width + 3) / 4));
}

class CloudsCoverageTest : public ::testing::Test {
protected:
    CloudsCoverageTest() {
        engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
        run.world->scenes.Register("Picture", [](engine::Scene&) {});
        run.Boot();
        run.RunUntilSettled("Menu");
        // The stand-in level scene shows only the camera's sky: whatever white there is,
        // is cloud.
        game::SceneController::Instance()->FadeAndLoadScene("LevelScene");
        run.RunUntilSwitchedTo("LevelScene");
        clouds = game::LevelLoader::Instance()->cameraMan()->clouds();
        run.RunUntil([&] { return clouds->AliveParticles() == 0; });
    }

    engine::Image Picture(const std::string& file) {
        engine::ScreenshotOptions options;
        options.scene = "Picture";
        auto image = engine::RenderOffscreen(*run.world, options);
        EXPECT_TRUE(image) << (image ? "" : image.error().message);
        if (!image) return {};
        (void)image.value().SavePng(file);
        return image.value();
    }

    rivulet::testing::TestWorld install;
    GameRun run;
    game::CloudsParticles* clouds = nullptr;
};

TEST_F(CloudsCoverageTest, AtTheirPeakTheCloudsHideMostOfTheFrameAndTheClearSkyShowsItAgain) {
    const float before = CloudCover(Picture("clouds-before.png"));
    EXPECT_LT(before, 0.05f) << "the sky alone is not cloud white";

    // A scene change keeps the clouds coming in for about a second and a half.
    clouds->StartParticles();
    run.StepSeconds(1.5f);
    const float peak = CloudCover(Picture("clouds-peak.png"));
    EXPECT_GT(peak, 0.75f);

    bool clear = false;
    clouds->SkyBecomeClear.Subscribe([&] { clear = true; });
    clouds->StopParticles();
    ASSERT_TRUE(run.RunUntil([&] { return clear; }));
    const float cleared = CloudCover(Picture("clouds-clear.png"));
    EXPECT_LT(cleared, 0.35f) << "play starts with the board mostly in view";
}

} // namespace
