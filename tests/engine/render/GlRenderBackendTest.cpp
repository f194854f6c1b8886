// Draws through the real GL backend into a hidden offscreen window (Mesa) and reads the
// picture back. Skipped where no GL 3.3 context can be had.

#include "RenderTestWorld.h"

#include "engine/app/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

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
    static int DifferentPixels(const Image& a, const Image& b) {
        int different = 0;
        for (int y = 0; y < Size.y; ++y)
            for (int x = 0; x < Size.x; ++x)
                if (a.At(x, y) != b.At(x, y)) ++different;
        return different;
    }
    static long long AreaOf(const std::vector<PixelRect>& rects) {
        long long area = 0;
        for (const PixelRect& rect : rects)
            area += rect.Area();
        return area;
    }
    // A box of `material` standing at `position` (grounds, blocks and tiles).
    static GameObject* AddBox(const char* name, glm::vec3 position, glm::vec3 size,
                              const std::shared_ptr<Material>& material) {
        GameObject* box = GameObject::Create(name);
        box->transform.SetPosition(position);
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box(size));
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return box;
    }
    void AddLitBoxForWarmUp() {
        GameObject* box = GameObject::Create("box");
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box(glm::vec3(1.0f)));
        box->AddComponent<MeshRenderer>();
        GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({50, 30, 0});
    }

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

TEST_F(GlRenderBackendTest, AMeshLetGoGivesItsGpuCopyBackWithTheNextFrame) {
    GameObject* box = GameObject::Create("box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box(glm::vec3(1.0f)));
    box->AddComponent<MeshRenderer>();
    Draw();
    const size_t held = gl->MeshCopies();
    world.Destroy(box);
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->DrewLastFrame()) << "the box went";
    EXPECT_EQ(gl->MeshCopies(), held - 1);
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

// A mesh lacking normals, colours or uvs draws exactly as one that has them at their defaults
// (up, white, zero), beside a mesh whose own differ, and its GPU copy holds only what it has.
TEST_F(GlRenderBackendTest, AnAttributeAMeshLacksDrawsAsItsDefaultAndTakesNoRoomOnTheGpu) {
    const std::vector<uint8_t> texels{220, 30,  30, 255, 30,  30,  220, 255,
                                      30,  220, 30, 255, 200, 200, 30,  255};
    auto unlit = std::make_shared<Material>(ShaderKind::Unlit, "textured");
    unlit->SetMainTexture(std::make_shared<Texture>(2, 2, texels));
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({50, 30, 0});
    // Drawn in the same frames with normals, colours and uvs of their own.
    AddBox("neighbour", {2.5f, 0.5f, 0}, glm::vec3(1.0f), unlit);
    AddBox("lit neighbour", {-2.5f, 0.5f, 0}, glm::vec3(1.0f), lit);

    const auto grid = Primitives::Grid({3, 3}, 2);
    const auto count = static_cast<size_t>(grid->VertexCount());
    const auto sheet = [&](bool normals, bool colors, bool uvs) {
        auto mesh = std::make_shared<Mesh>("sheet");
        mesh->SetVertices(grid->Vertices());
        mesh->SetIndices(grid->Indices(0));
        if (normals) mesh->SetNormals(std::vector<glm::vec3>(count, glm::vec3(0, 1, 0)));
        if (colors) mesh->SetColors(std::vector<glm::vec4>(count, glm::vec4(1.0f)));
        if (uvs) mesh->SetUVs(std::vector<glm::vec2>(count, glm::vec2(0.0f)));
        return mesh;
    };
    GameObject* shown = AddBox("sheet", {0, 0, 0}, glm::vec3(1.0f), lit);
    struct Case {
        const char* what;
        std::shared_ptr<Material> material;
        bool normals, colors, uvs;
        size_t bytesPerVertex;
    };
    for (const Case& c : {Case{"lit, positions alone", lit, false, false, false, 12},
                          Case{"lit, no uvs", lit, true, true, false, 20},
                          Case{"textured, positions alone", unlit, false, false, false, 12},
                          Case{"textured, colours alone", unlit, false, true, false, 16}}) {
        shown->GetComponent<MeshRenderer>()->SetSharedMaterial(c.material);
        const auto lacking = sheet(c.normals, c.colors, c.uvs);
        shown->GetComponent<MeshFilter>()->SetSharedMesh(lacking);
        Draw();
        const Image drawn = Draw();
        shown->GetComponent<MeshFilter>()->SetSharedMesh(sheet(true, true, true));
        Draw();
        EXPECT_EQ(DifferentPixels(Draw(), drawn), 0) << c.what;

        gl::GlMeshCache cache;
        EXPECT_EQ(cache.Get(*lacking, 1).vertexCapacity, count * c.bytesPerVertex) << c.what;
    }
}

// Triangles of a mesh that 16 bits can number take half the room; one past that keeps 32 bits,
// so that a triangle among its last vertices is drawn where it is.
TEST_F(GlRenderBackendTest, TrianglesTakeSixteenBitIndicesWhereTheyNumberEveryVertex) {
    gl::GlMeshCache cache;
    const gl::GlMesh& box = cache.Get(*Primitives::Box(glm::vec3(1.0f)), 1);
    EXPECT_EQ(box.indexType, static_cast<GLenum>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(box.indexCapacity, 36u * 2u);

    // Every vertex but the last three far out of sight; those three a triangle in the middle.
    constexpr size_t Far = 65536;
    std::vector<glm::vec3> vertices(Far, glm::vec3(0, -100, 0));
    for (const glm::vec3 corner : {glm::vec3(-1, 0, -1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, 1)})
        vertices.push_back(corner);
    auto large = std::make_shared<Mesh>("large");
    large->SetVertices(std::move(vertices));
    large->SetIndices({Far, Far + 1, Far + 2});
    GameObject* shown = GameObject::Create("large");
    shown->AddComponent<MeshFilter>()->SetSharedMesh(large);
    auto white = std::make_shared<Material>(ShaderKind::Unlit, "white");
    white->SetCull(CullMode::None);
    shown->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    const glm::ivec2 inside = PixelOf({-0.3f, 0, 0.3f});
    EXPECT_GT(Brightness(Draw().At(inside.x, inside.y)), 700) << "the triangle, not the grey behind";
    EXPECT_EQ(cache.Get(*large, 2).indexType, static_cast<GLenum>(GL_UNSIGNED_INT));
}

TEST_F(GlRenderBackendTest, TheShadowMapDarkensTheGroundBehindACaster) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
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

    // Without shadows the map is given back; with them again it is drawn anew, as it was.
    EXPECT_LT(gl->ShadowMapSize(), RenderSettings::Get().ShadowMapSize());
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    const uint64_t drawn = gl->ShadowMapsDrawn();
    EXPECT_EQ(DifferentPixels(Draw(), shadowed), 0);
    EXPECT_EQ(gl->ShadowMapsDrawn(), drawn + 1);
    EXPECT_EQ(gl->ShadowMapSize(), RenderSettings::Get().ShadowMapSize());
}

// A frame that draws only what moved must give the very picture a full frame gives: the
// moved block's old and new place, its shadow on the ground both times, and the smoothed
// edges around them; and the shadow map is drawn again only when a caster moved.
TEST_F(GlRenderBackendTest, DrawingOnlyWhatMovedGivesTheFullFramesPicture) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
    std::vector<GameObject*> blocks;
    for (float x : {-1.5f, 1.5f}) {
        GameObject* block = GameObject::Create("block");
        block->transform.SetPosition({x, 0.6f, 0});
        block->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.8f, 0.8f, 0.8f}));
        block->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
        blocks.push_back(block);
    }
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({60, 30, 0});
    GameObject* marker = GameObject::Create("marker");
    marker->transform.SetPosition({0, 0.05f, -2});
    marker->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.3f, 0.1f, 0.3f}));
    auto* markerRenderer = marker->AddComponent<MeshRenderer>();
    markerRenderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, "marker"));
    markerRenderer->SetCastShadows(false);
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    renderer->Draw();

    const auto step = [&] {
        world.Step(1.0f / 60.0f);
        return renderer->LastFrame().damage;
    };
    blocks[0]->transform.SetPosition({-1.2f, 0.9f, 0.3f});
    const uint64_t shadowMaps = gl->ShadowMapsDrawn();
    const FrameDamage moved = step();
    ASSERT_TRUE(renderer->DrewLastFrame());
    ASSERT_FALSE(moved.full);
    ASSERT_FALSE(moved.scene.empty());
    EXPECT_EQ(gl->ShadowMapsDrawn(), shadowMaps + 1) << "a caster moved";
    const Image partial = gl->ReadPixels();
    EXPECT_EQ(DifferentPixels(partial, Draw()), 0);

    markerRenderer->GetMaterial()->SetColor({1, 0, 0, 1});
    const uint64_t before = gl->ShadowMapsDrawn();
    const FrameDamage tinted = step();
    ASSERT_FALSE(tinted.full);
    EXPECT_EQ(gl->ShadowMapsDrawn(), before) << "nothing that casts a shadow changed";
    EXPECT_LT(AreaOf(tinted.scene), Size.x * Size.y / 4) << "only around the marker";
}

// The window's backend may keep the picture in the window's own back buffer: it must hold
// what an offscreen backend draws, and frames that draw only what moved (a caster, a
// translucent badge over it), swaps, and a shader warm-up drawing there in between must
// leave it holding what a whole frame draws.
TEST_F(GlRenderBackendTest, TheWindowKeepsThePictureAWholeFrameDraws) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
    GameObject* block = AddBox("block", {-1.5f, 0.6f, 0}, glm::vec3(0.8f), lit);
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({60, 30, 0});
    class Badge : public Component {
    public:
        glm::vec4 color{0.2f, 0.4f, 0.9f, 0.6f};

    protected:
        void LateUpdate() override {
            if (auto* overlay = Overlay2D::Current()) overlay->AddRect({{20, 20}, {60, 50}}, color);
        }
    };
    auto* badge = GameObject::Create("badge")->AddComponent<Badge>();
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    world.Step(1.0f / 60.0f);
    const Image offscreen = gl->ReadPixels();

    auto windowBackend = std::make_unique<gl::GlRenderBackend>(true);
    gl = windowBackend.get();
    renderer.reset();
    renderer = std::make_unique<RenderSystem>(world, std::move(windowBackend));
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->DrewLastFrame());
    EXPECT_EQ(DifferentPixels(gl->ReadPixels(), offscreen), 0);
    window->SwapBuffers();

    block->transform.SetPosition({-1.2f, 0.9f, 0.3f});
    badge->color = {0.9f, 0.3f, 0.2f, 0.5f};
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->DrewLastFrame());
    ASSERT_FALSE(renderer->LastFrame().damage.full);
    window->SwapBuffers();
    auto collection = ShaderVariantCollection::AllBuiltIn();
    collection->WarmUp();
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(collection->IsWarmedUp());
    const Image kept = gl->ReadPixels();
    renderer->RequestRedraw();
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->LastFrame().damage.full);
    EXPECT_EQ(DifferentPixels(kept, gl->ReadPixels()), 0);
}

// Where the window system hands a different buffer after each swap (Wayland's rotate), a
// software renderer's frame that draws only what moved must still give the window the whole
// picture: nothing of the last frame is there to draw over.
TEST_F(GlRenderBackendTest, AWindowWhoseSwapForgetsTheBackBufferGetsTheWholePictureEachFrame) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
    GameObject* block = AddBox("block", {-1.5f, 0.6f, 0}, glm::vec3(0.8f), lit);
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({60, 30, 0});
    const auto windowPixels = [] {
        Image image{Size.x, Size.y, std::vector<uint8_t>(static_cast<size_t>(Size.x * Size.y * 4))};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, Size.x, Size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        return image;
    };
    const auto swapToAForgottenBuffer = [&] {
        window->SwapBuffers();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };

    auto windowBackend =
        std::make_unique<gl::GlRenderBackend>(true, gl::GlRenderBackend::AutomaticSamples, false);
    renderer.reset();
    renderer = std::make_unique<RenderSystem>(world, std::move(windowBackend));
    world.Step(1.0f / 60.0f);
    swapToAForgottenBuffer();
    block->transform.SetPosition({-1.2f, 0.9f, 0.3f});
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->DrewLastFrame());
    ASSERT_FALSE(renderer->LastFrame().damage.full);
    const Image shown = windowPixels();
    swapToAForgottenBuffer();
    renderer->RequestRedraw();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(DifferentPixels(shown, windowPixels()), 0);
}

// A see-through pointer moving over a still lit scene, under still water drawn after it:
// most frames draw the scene from its kept pixels and only the pointer and the water over
// them, and that must give the full frame's picture; so must a frame in which a still
// thing under the pointer changes too, which must not take the kept pixels as they were.
TEST_F(GlRenderBackendTest, AThingMovingOverAStillSceneDrawsOverItsKeptPixelsToTheFullFramesPicture) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
    GameObject* tile = GameObject::Create("tile");
    tile->transform.SetPosition({0, 0.1f, 0});
    tile->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({1.5f, 0.2f, 0.8f}));
    auto* tileRenderer = tile->AddComponent<MeshRenderer>();
    tileRenderer->SetSharedMaterial(lit);
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({60, 30, 0});
    const auto seeThrough = [](const char* name, glm::vec4 color, int queue) {
        auto material = std::make_shared<Material>(ShaderKind::Unlit, name);
        material->SetBlend(BlendMode::Transparent);
        material->SetColor(color);
        material->SetRenderQueue(queue);
        return material;
    };
    GameObject* pointer = GameObject::Create("pointer");
    pointer->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.4f, 0.4f, 0.4f}));
    auto* pointerRenderer = pointer->AddComponent<MeshRenderer>();
    pointerRenderer->SetSharedMaterial(seeThrough("pointer", {1, 0.2f, 0.1f, 0.6f}, 0));
    pointerRenderer->SetCastShadows(false);
    GameObject* water = GameObject::Create("water");
    water->transform.SetPosition({0, 0.45f, 0});
    water->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({3.0f, 0.05f, 0.3f}));
    auto* waterRenderer = water->AddComponent<MeshRenderer>();
    waterRenderer->SetSharedMaterial(seeThrough("water", {0.1f, 0.4f, 1, 0.5f}, 10));
    waterRenderer->SetCastShadows(false);
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);

    float x = -0.6f;
    const auto move = [&] {
        x += 0.1f;
        pointer->transform.SetPosition({x, 0.5f, 0});
        world.Step(1.0f / 60.0f);
        ASSERT_TRUE(renderer->DrewLastFrame());
        ASSERT_FALSE(renderer->LastFrame().damage.full);
    };
    pointer->transform.SetPosition({x, 0.5f, 0});
    renderer->Draw();
    const uint64_t restores = gl->BackdropRestores();
    for (int i = 0; i < 5; ++i)
        move();
    EXPECT_GE(gl->BackdropRestores(), restores + 3) << "the still scene came from its kept pixels";
    const Image moved = gl->ReadPixels();
    EXPECT_EQ(DifferentPixels(moved, Draw()), 0);

    move();
    move();
    tileRenderer->GetMaterial()->SetColor({0.9f, 0.3f, 0.3f, 1});
    move();
    move();
    const Image tinted = gl->ReadPixels();
    EXPECT_EQ(DifferentPixels(tinted, Draw()), 0);
}

// A piece turning inside a merged board rewrites its own vertices only: the frame draws
// where they were and where they are, and that gives the full frame's picture.
TEST_F(GlRenderBackendTest, ARunRewrittenInAMergedMeshRedrawsOnlyWhereItWasAndIs) {
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
    AddBox("ground", {0, -0.05f, 0}, {10, 0.1f, 10}, lit);
    const std::shared_ptr<Mesh> piece = Primitives::Box({0.6f, 0.6f, 0.6f});
    std::vector<CombineInstance> parts;
    for (float x = -2.0f; x <= 2.0f; x += 1.0f)
        parts.push_back({piece, 0, glm::translate(glm::mat4(1.0f), {x, 0.3f, 0})});
    auto merged = std::make_shared<Mesh>("board");
    merged->MarkDynamic();
    merged->CombineMeshes(parts);
    GameObject* board = GameObject::Create("board");
    board->AddComponent<MeshFilter>()->SetSharedMesh(merged);
    board->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
    GameObject::Create("sun")->AddComponent<Light>()->transform->SetEulerAngles({60, 30, 0});
    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    renderer->Draw();

    // The middle piece slides aside, inside the board's bounds.
    const size_t first = 2 * piece->Vertices().size();
    std::vector<glm::vec3> moved;
    for (const glm::vec3& vertex : piece->Vertices())
        moved.push_back(vertex + glm::vec3(0.3f, 0.3f, 0));
    merged->WriteVertices(first, moved, {});
    const uint64_t shadowMaps = gl->ShadowMapsDrawn();
    world.Step(1.0f / 60.0f);
    const FrameDamage damage = renderer->LastFrame().damage;
    ASSERT_TRUE(renderer->DrewLastFrame());
    ASSERT_FALSE(damage.full);
    ASSERT_FALSE(damage.scene.empty());
    for (const float end : {-2.0f, 2.0f}) {
        const glm::ivec2 pixel = PixelOf({end, 0.6f, 0});
        for (const PixelRect& rect : damage.scene)
            EXPECT_FALSE(rect.Intersects({pixel, pixel + 1})) << "the piece at x " << end << " stood still";
    }
    EXPECT_EQ(gl->ShadowMapsDrawn(), shadowMaps + 1) << "its shadow moved";
    const Image partial = gl->ReadPixels();
    // A copy is a new mesh to the backend: uploaded whole, where the original got the run.
    board->GetComponent<MeshFilter>()->SetSharedMesh(merged->Clone());
    EXPECT_EQ(DifferentPixels(partial, Draw()), 0);
}

TEST_F(GlRenderBackendTest, WarmingUpTheShadersLeavesThePictureAsItWas) {
    AddLitBoxForWarmUp();
    const Image before = Draw();
    auto collection = ShaderVariantCollection::AllBuiltIn();
    collection->WarmUp();
    EXPECT_FALSE(collection->IsWarmedUp()) << "not before the frame under way is drawn";
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(collection->IsWarmedUp());
    const Image after = gl->ReadPixels();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_TRUE(after.rgba == before.rgba);
}

// Behind an opaque fader the views are not drawn; when it lifts, the scene is.
TEST_F(GlRenderBackendTest, AFaderLiftingShowsTheWholeScene) {
    AddLitBoxForWarmUp();
    class Fader : public Component {
    public:
        float alpha = 1.0f;

    protected:
        void LateUpdate() override {
            if (auto* overlay = Overlay2D::Current())
                overlay->AddRect({{0, 0}, glm::vec2(Size)}, {0.9f, 0.9f, 0.8f, alpha});
        }
    };
    auto* fader = GameObject::Create("fader")->AddComponent<Fader>();
    world.Step(1.0f / 60.0f);
    const glm::u8vec4 covered = gl->ReadPixels().At(Size.x / 2, Size.y / 2);
    EXPECT_NEAR(covered.x, 230, 2) << "the fader's colour";

    fader->alpha = 0.0f;
    world.Step(1.0f / 60.0f);
    const Image lifted = gl->ReadPixels();
    const Image full = Draw();
    EXPECT_TRUE(lifted.rgba == full.rgba);
}

// A font's atlas is one byte a pixel: it draws as white with that coverage, tinted by the
// quad, as four bytes a pixel with white colour would.
TEST_F(GlRenderBackendTest, ACoverageOnlyTextureDrawsAsWhiteWithItsAlpha) {
    const auto coverage =
        std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 128}, TextureFormat::Alpha8);
    coverage->SetFilter(TextureFilter::Nearest);
    const auto rgba =
        std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 128});
    rgba->SetFilter(TextureFilter::Nearest);
    class Quads : public Component {
    public:
        std::shared_ptr<const Texture> left, right;

    protected:
        void LateUpdate() override {
            Overlay2D* overlay = Overlay2D::Current();
            if (!overlay) return;
            overlay->AddQuad(
                {{0, 0}, {80, 60}, {0, 0}, {1, 1}, {1.0f, 0.2f, 0.2f, 1.0f}, left, std::nullopt});
            overlay->AddQuad(
                {{80, 0}, {160, 60}, {0, 0}, {1, 1}, {1.0f, 0.2f, 0.2f, 1.0f}, right, std::nullopt});
        }
    };
    auto* quads = GameObject::Create("quads")->AddComponent<Quads>();
    quads->left = coverage;
    quads->right = rgba;
    world.Step(1.0f / 60.0f);
    const Image picture = gl->ReadPixels();
    for (const int x : {10, 60}) {
        const glm::u8vec4 alphaOnly = picture.At(x, 30);
        const glm::u8vec4 full = picture.At(x + 80, 30);
        EXPECT_NEAR(alphaOnly.x, full.x, 1) << x;
        EXPECT_NEAR(alphaOnly.y, full.y, 1) << x;
    }
    EXPECT_GT(picture.At(10, 30).x, 200) << "covered: the quad's red";
    EXPECT_LT(picture.At(60, 30).x, picture.At(10, 30).x) << "half covered: blended with the grey";
    EXPECT_EQ(coverage->Pixels().size(), 2u) << "one byte a pixel in memory";
}

// A picture kept only on the GPU gives its pixels up to the window's backend, whose copy then
// outlives the unused-texture sweep and a change of sampling; offscreen backends, which come
// and go, and textures not so marked keep their pixels. One painted when first needed is
// painted by its first upload, once.
TEST_F(GlRenderBackendTest, APictureKeptOnlyOnTheGpuGivesItsPixelsUpToTheWindowsBackendAlone) {
    const std::vector<uint8_t> red{200, 10, 10, 255, 200, 10, 10, 255, 200, 10, 10, 255, 200, 10, 10, 255};
    const auto picture = std::make_shared<Texture>(2, 2, red);
    picture->KeepOnlyOnGpu();
    const auto plain = std::make_shared<Texture>(2, 2, red);

    gl::GlTextureCache offscreen(false);
    offscreen.Get(*picture, 1);
    EXPECT_TRUE(picture->HasPixels()) << "an offscreen backend leaves them";

    gl::GlTextureCache window(true);
    const GLuint name = window.Get(*picture, 1);
    window.Get(*plain, 1);
    EXPECT_FALSE(picture->HasPixels());
    EXPECT_TRUE(plain->HasPixels());

    window.Evict(2000, 600);
    picture->SetFilter(TextureFilter::Nearest);
    ASSERT_EQ(window.Get(*picture, 2001), name) << "the only copy is kept, not swept";
    std::vector<uint8_t> onGpu(red.size());
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, onGpu.data());
    EXPECT_EQ(onGpu, red) << "a change of sampling leaves the picture";

    int paintings = 0;
    const auto painted = Texture::Painted(2, 2, [&] {
        ++paintings;
        return red;
    });
    painted->KeepOnlyOnGpu();
    EXPECT_EQ(paintings, 0) << "nothing is painted before it is needed";
    glBindTexture(GL_TEXTURE_2D, window.Get(*painted, 2002));
    EXPECT_EQ(paintings, 1);
    EXPECT_FALSE(painted->HasPixels());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, onGpu.data());
    EXPECT_EQ(onGpu, red);
    painted->SetFilter(TextureFilter::Linear);
    window.Get(*painted, 2003);
    EXPECT_EQ(paintings, 1) << "painted once";
}

// Merged scenery kept only on the GPU gives its vertices up to the window's backend and still
// draws (its indices and bounds stay); the window keeps that copy through the unused-mesh
// sweep. Offscreen backends and meshes not so marked keep their data.
TEST_F(GlRenderBackendTest, AMeshKeptOnlyOnTheGpuGivesItsVerticesUpToTheWindowsBackendAlone) {
    const auto scenery = Primitives::Box(glm::vec3(1.0f));
    scenery->KeepOnlyOnGpu();
    const auto plain = Primitives::Box(glm::vec3(1.0f));
    const std::vector<glm::vec3> corners = scenery->Vertices();
    const std::vector<uint32_t> triangles = scenery->Indices(0);
    const Bounds bounds = scenery->GetBounds();

    gl::GlMeshCache offscreen(false);
    offscreen.Get(*scenery, 1);
    EXPECT_EQ(scenery->Vertices(), corners) << "an offscreen backend leaves them";

    gl::GlMeshCache window(true);
    window.Get(*plain, 1);
    const GLuint buffer = window.Get(*scenery, 1).vertexBuffer;
    EXPECT_TRUE(scenery->Vertices().empty() && scenery->Normals().empty() && scenery->Colors().empty());
    EXPECT_EQ(plain->Vertices(), corners);
    EXPECT_TRUE(scenery->IsValid(0)) << "its indices still point at vertices, on the GPU";
    EXPECT_TRUE(scenery->Indices(0).empty()) << "the GPU holds the triangles too";
    EXPECT_EQ(scenery->IndexCount(0), triangles.size()) << "and draws as many";
    EXPECT_EQ(scenery->GetBounds().min, bounds.min);
    EXPECT_EQ(scenery->GetBounds().max, bounds.max);

    window.Evict(2000, 600);
    EXPECT_EQ(window.Size(), 1u) << "the only copy is kept, the plain mesh's swept";
    ASSERT_EQ(window.Get(*scenery, 2001).vertexBuffer, buffer);
    glm::vec3 first{};
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(first), &first);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(first, corners.front()) << "the GPU holds the vertices";

    scenery->SetIndices(triangles);
    EXPECT_FALSE(scenery->IsValid(0)) << "a later change without vertices leaves it undrawn";
}

// A merged board lives on the window's GPU alone, yet its turns still reach it: the runs written
// after its vertices went wait in the mesh, each vertex's latest write, however many frames the
// backend takes to come for them (more than the runs a reader can be told about), and leave the
// colours and triangles where they were. The damage of such a run still knows where it was.
TEST_F(GlRenderBackendTest, AMergedMeshOnTheGpuAloneStillTakesEveryTurnWrittenAfterItsVerticesWent) {
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const auto piece = Primitives::Box(glm::vec3(1.0f), red);
    const glm::mat4 aside = glm::translate(glm::mat4(1.0f), {3, 0, 0});
    const auto board = std::make_shared<Mesh>("board");
    board->CombineMeshes({{piece}, {piece, 0, aside}});
    board->MarkDynamic();
    board->KeepOnlyOnGpu();
    const auto count = static_cast<size_t>(board->VertexCount());
    const size_t half = count / 2;
    const std::vector<glm::vec3> corners = board->Vertices();
    const std::vector<glm::vec3> normals = board->Normals();

    gl::GlMeshCache window(true);
    const GLuint buffer = window.Get(*board, 1).vertexBuffer;
    ASSERT_TRUE(board->Vertices().empty() && board->Normals().empty() && board->Colors().empty());
    EXPECT_EQ(board->IndexCount(0), 72u) << "two boxes' triangles, held by the GPU";

    // What the GPU holds: every position, then every normal, every colour and every uv.
    const auto onGpu = [&](size_t offset, auto value) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), sizeof(value), &value);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return value;
    };
    const auto positionOnGpu = [&](size_t vertex) { return onGpu(vertex * 12, glm::vec3{}); };
    const auto normalOnGpu = [&](size_t vertex) { return onGpu(count * 12 + vertex * 4, uint32_t{}); };
    const auto colourOnGpu = [&](size_t vertex) { return onGpu(count * 16 + vertex * 4, glm::u8vec4{}); };
    const uint32_t firstNormal = normalOnGpu(0);

    // The second piece turns for more frames than a run list holds, none of them drawn, and the
    // first lifts once in between.
    const uint64_t before = board->Version();
    std::vector<glm::vec3> turned(corners.begin() + static_cast<std::ptrdiff_t>(half), corners.end());
    const std::vector<glm::vec3> down(half, glm::vec3(0, -1, 0));
    for (size_t frame = 0; frame <= Mesh::MaxRuns; ++frame) {
        for (glm::vec3& corner : turned)
            corner.y += 0.01f;
        board->WriteVertices(half, turned, frame == Mesh::MaxRuns ? down : std::span(normals).subspan(half));
        if (frame == 3) board->WriteVertices(0, std::vector<glm::vec3>{corners[0] + glm::vec3(0, 1, 0)}, {});
    }
    ASSERT_FALSE(board->RunsSince(before)) << "too far behind for the run list";
    const auto last = board->RunsSince(board->Version() - 1);
    ASSERT_TRUE(last && last->size() == 1);
    EXPECT_NEAR(last->front().before.max.y, 0.5f + 0.01f * static_cast<float>(Mesh::MaxRuns), 1e-4f)
        << "the damage starts where the last turn left the piece";
    EXPECT_NEAR(last->front().before.min.x, 2.5f, 1e-5f) << "and covers only that piece";

    ASSERT_EQ(window.Get(*board, 2).vertexBuffer, buffer);
    EXPECT_EQ(positionOnGpu(count - 1), turned.back()) << "the latest turn";
    EXPECT_EQ(positionOnGpu(0), corners[0] + glm::vec3(0, 1, 0)) << "the lift in between";
    EXPECT_EQ(positionOnGpu(1), corners[1]) << "what nothing wrote";
    EXPECT_EQ(normalOnGpu(count - 1), 0x201u << 10) << "the latest turn's normals, (0, -1, 0) packed";
    EXPECT_EQ(normalOnGpu(0), firstNormal) << "a lift without normals keeps them";
    EXPECT_EQ(colourOnGpu(count - 1), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(window.Get(*board, 3).indexCount, std::vector<GLsizei>{72});

    window.Evict(2000, 600);
    EXPECT_EQ(window.Size(), 1u) << "the only copy is kept";
}

} // namespace
} // namespace rivulet::engine::testing
