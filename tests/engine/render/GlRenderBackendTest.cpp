// Draws through the real GL backend into a hidden offscreen window (Mesa) and reads the
// picture back. Skipped where no GL 3.3 context can be had.

#include "RenderTestWorld.h"

#include "engine/app/Window.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace rivulet::engine::testing {
namespace {

constexpr glm::ivec2 Size{160, 120};

class GlRenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.size = Size;
        options.hidden = true;
        options.vsync = false;
        options.offscreen = true;
        auto opened = Window::Open(options);
        if (!opened) GTEST_SKIP() << opened.error().message;
        window = std::move(opened).value();
        Screen::SetSize(Size);
        auto backend = std::make_unique<gl::GlRenderBackend>(false);
        gl = backend.get();
        ASSERT_TRUE(gl->ShadersValid());
        renderer = std::make_unique<RenderSystem>(world, std::move(backend));

        GameObject* camera = GameObject::Create("Camera");
        camera->transform.SetPosition({0, 6, -6});
        camera->transform.SetRotation(
            glm::quatLookAtLH(glm::normalize(glm::vec3(0, -6, 6)), glm::vec3(0, 1, 0)));
        camera->AddComponent<Camera>()->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    }
    void TearDown() override {
        renderer.reset();
        RenderSettings::Get().Reset();
    }

    Image Draw() {
        renderer->Draw();
        return gl->ReadPixels();
    }
    glm::ivec2 PixelOf(glm::vec3 world) const {
        return glm::ivec2(glm::vec2(Camera::Main()->WorldToScreenPoint(world)));
    }
    static int Brightness(glm::u8vec4 pixel) { return pixel.x + pixel.y + pixel.z; }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
    gl::GlRenderBackend* gl = nullptr;
};

TEST_F(GlRenderBackendTest, ClearsToTheCameraColourInSrgb) {
    const Image image = Draw();
    ASSERT_EQ(image.width, Size.x);
    ASSERT_EQ(image.height, Size.y);
    // sRGB 0.5 must come back as 128, not as the 188 a double encoding would give.
    const glm::u8vec4 pixel = image.At(5, 5);
    EXPECT_NEAR(pixel.x, 128, 2);
    EXPECT_NEAR(pixel.y, 128, 2);
    EXPECT_EQ(pixel.w, 255);
}

TEST_F(GlRenderBackendTest, ARewrittenMeshIsUploadedAgain) {
    auto mesh = Primitives::Grid({4, 4}, 2, {1, 0, 0, 1});
    mesh->MarkDynamic();
    GameObject* sheet = GameObject::Create("sheet");
    sheet->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>(ShaderKind::Unlit, "flat");
    sheet->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    const glm::ivec2 center = PixelOf({0, 0, 0});
    const glm::u8vec4 red = Draw().At(center.x, center.y);
    EXPECT_GT(red.x, 200);
    EXPECT_LT(red.z, 40);

    mesh->SetColors(std::vector<glm::vec4>(mesh->VertexCount(), glm::vec4(0, 0, 1, 1)));
    const glm::u8vec4 blue = Draw().At(center.x, center.y);
    EXPECT_LT(blue.x, 40);
    EXPECT_GT(blue.z, 200);
}

TEST_F(GlRenderBackendTest, VertexAlphaBlendsTransparentMeshesOverTheScene) {
    auto mesh = Primitives::Grid({4, 4}, 1, {1, 1, 1, 1});
    std::vector<glm::vec4> colors(mesh->VertexCount(), glm::vec4(0, 0, 0, 0.5f));
    mesh->SetColors(colors);
    GameObject* water = GameObject::Create("water");
    water->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>(ShaderKind::Unlit, "water");
    material->SetBlend(BlendMode::Transparent);
    water->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    const glm::ivec2 center = PixelOf({0, 0, 0});
    const glm::u8vec4 half = Draw().At(center.x, center.y);
    // Half black over sRGB grey 0.5 (linear 0.214) blends to linear 0.107: sRGB about 92.
    EXPECT_NEAR(half.x, 92, 4);
}

TEST_F(GlRenderBackendTest, TheShadowMapDarkensTheGroundBehindACaster) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    GameObject* ground = GameObject::Create("ground");
    ground->transform.SetPosition({0, -0.05f, 0});
    ground->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({10, 0.1f, 10}));
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
    GameObject* block = GameObject::Create("block");
    block->transform.SetPosition({0, 2.0f, 0});
    block->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({1.2f, 0.4f, 1.2f}));
    block->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({90, 0, 0}); // straight down

    // Straight below the floating block, and well beside it.
    const glm::ivec2 under = PixelOf({0, 0, -0.0f});
    const glm::ivec2 beside = PixelOf({2.5f, 0, 0});
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    const Image shadowed = Draw();
    RenderSettings::Get().SetShadows(ShadowQuality::Off);
    const Image plain = Draw();

    EXPECT_LT(Brightness(shadowed.At(under.x, under.y)) + 60, Brightness(shadowed.At(beside.x, beside.y)));
    EXPECT_NEAR(Brightness(plain.At(under.x, under.y)), Brightness(plain.At(beside.x, beside.y)), 12);
}

} // namespace
} // namespace rivulet::engine::testing
