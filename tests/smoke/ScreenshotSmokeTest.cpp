// Renders the built-in test scene with `rivulet --screenshot` offscreen and checks the
// picture by sampling it where the scene's probes land on screen.

#include "RunRivulet.h"

#include "engine/app/TestScene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>
#include <set>

namespace rivulet::smoke {
namespace {

using engine::Image;

constexpr glm::ivec2 Size{800, 450};

int Brightness(glm::u8vec4 pixel) {
    return pixel.x + pixel.y + pixel.z;
}

// Mean brightness of the 5 x 5 pixels around `at`.
int AreaBrightness(const Image& image, glm::ivec2 at) {
    int sum = 0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += Brightness(image.At(at.x + x, at.y + y));
    return sum / 25;
}

// Pixels within a box that are close to the scene's ink colour (text).
int InkPixels(const Image& image, glm::ivec2 min, glm::ivec2 max) {
    const glm::ivec3 ink(56, 69, 97);
    int count = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x) {
            const glm::ivec3 pixel(glm::ivec4(image.At(x, y)));
            if (glm::all(glm::lessThan(glm::abs(pixel - ink), glm::ivec3(40)))) ++count;
        }
    return count;
}

// Pixels within a box clearly darker than the light panel behind the caption.
int DarkPixels(const Image& image, glm::ivec2 min, glm::ivec2 max) {
    int count = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x)
            if (Brightness(image.At(x, y)) < 450) ++count;
    return count;
}

class ScreenshotSmokeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TemporaryFolder("rivulet-smoke");
        const auto file = folder->Path() / "test.png";
        run = new RunResult(RunRivulet("--screenshot " + file.string() + " --scene test --frames 3 --size " +
                                       std::to_string(Size.x) + "x" + std::to_string(Size.y) +
                                       " --data-dir " + (folder->Path() / "data").string()));
        auto loaded = Image::Load(file);
        picture = new Image(loaded ? loaded.value() : Image{});
    }
    static void TearDownTestSuite() {
        delete picture;
        delete run;
        delete folder;
    }

    void SetUp() override {
        ASSERT_EQ(run->exitCode, 0) << run->output;
        ASSERT_EQ(picture->width, Size.x);
        ASSERT_EQ(picture->height, Size.y);
        // The same scene, headless, tells where its probes are on screen.
        engine::TestScene::Register(world.scenes);
        engine::Screen::SetSize(Size);
        world.scenes.LoadNow(engine::TestScene::Name);
        camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        probes = engine::TestScene::GetProbes();
    }

    glm::ivec2 OnScreen(glm::vec3 point) const {
        return glm::ivec2(glm::vec2(camera->WorldToScreenPoint(point)));
    }

    static TemporaryFolder* folder;
    static RunResult* run;
    static Image* picture;
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::TestScene::Probes probes;
};

TemporaryFolder* ScreenshotSmokeTest::folder = nullptr;
RunResult* ScreenshotSmokeTest::run = nullptr;
Image* ScreenshotSmokeTest::picture = nullptr;

TEST_F(ScreenshotSmokeTest, ThePictureIsNotUniform) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height; y += 7)
        for (int x = 0; x < picture->width; x += 7) {
            const glm::u8vec4 p = picture->At(x, y);
            colours.insert((p.x >> 3) << 10 | (p.y >> 3) << 5 | (p.z >> 3));
        }
    EXPECT_GT(colours.size(), 40u);
}

TEST_F(ScreenshotSmokeTest, TheLitFaceIsBrighterThanTheFaceTurnedAway) {
    const int lit = AreaBrightness(*picture, OnScreen(probes.litFace));
    const int dark = AreaBrightness(*picture, OnScreen(probes.darkFace));
    EXPECT_GT(lit, dark + 40) << "lit " << lit << ", dark " << dark;
}

TEST_F(ScreenshotSmokeTest, TheShadowIsDarkerThanTheGroundBesideIt) {
    const int shadow = AreaBrightness(*picture, OnScreen(probes.shadow));
    const int beside = AreaBrightness(*picture, OnScreen(probes.besideShadow));
    EXPECT_LT(shadow + 60, beside) << "shadow " << shadow << ", beside " << beside;
}

TEST_F(ScreenshotSmokeTest, TheTextsAreThere) {
    const glm::ivec2 title = OnScreen(probes.textCenter);
    EXPECT_GT(InkPixels(*picture, title - glm::ivec2(120, 30), title + glm::ivec2(120, 30)), 300);
    const float canvasScale = static_cast<float>(Size.x) / 1280.0f;
    const glm::ivec2 caption(probes.overlayCaption * canvasScale);
    // Small overlay type is thin: count what is clearly darker than its light panel.
    EXPECT_GT(DarkPixels(*picture, caption, caption + glm::ivec2(glm::vec2(200, 30) * canvasScale)), 100);
}

// A content scene named on the command line is shown as the game shows it, through the
// start-up scene's camera and sky: the menu is drawn, not left black.
TEST(SceneScreenshot, TheMenuNamedOnTheCommandLineIsDrawn) {
    TemporaryFolder folder("rivulet-smoke-menu");
    const auto file = folder.Path() / "menu.png";
    const RunResult run =
        RunRivulet("--screenshot " + file.string() + " --scene Menu --frames 120 --size 640x360" +
                   " --data-dir " + (folder.Path() / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = Image::Load(file);
    ASSERT_TRUE(picture);
    std::set<uint32_t> colours;
    int dark = 0;
    int samples = 0;
    for (int y = 0; y < picture.value().height; y += 5)
        for (int x = 0; x < picture.value().width; x += 5) {
            const glm::u8vec4 p = picture.value().At(x, y);
            colours.insert((p.x >> 3) << 10 | (p.y >> 3) << 5 | (p.z >> 3));
            dark += Brightness(p) < 60;
            ++samples;
        }
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LT(dark, samples / 10);
}

} // namespace
} // namespace rivulet::smoke
