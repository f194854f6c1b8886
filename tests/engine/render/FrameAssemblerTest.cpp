/*
 * Builds small worlds of cameras, boxes and lights, assembles a frame from each, and checks the
 * resulting lists without drawing anything. The tests read the frame's views, with their opaque
 * and transparent items, and its shadow data. Shadow quality lives in settings reached through a
 * global accessor, so it must be set before the frame is assembled.
 */
#include "RenderTestWorld.h"

#include "engine/render/FrameAssembler.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"

namespace rivulet::engine::testing {
namespace {

using FrameAssemblerTest = RenderTestWorld;

// Items are identified by their material's name, not the object's, so expected lists hold "queued
// late" rather than "queued".
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> names;
    for (const DrawItem& item : items)
        names.push_back(item.material->Name());
    return names;
}

TEST_F(FrameAssemblerTest, TransparentPassRunsBackToFrontAfterQueueAndSortingOrder) {
    AddCamera({0, 0, -10});
    AddBox("near", {0, 0, -2}, Transparent("near"));
    AddBox("far", {0, 0, 6}, Transparent("far"));
    AddBox("middle", {0, 0, 2}, Transparent("middle"));
    AddBox("solid", {3, 0, 0});
    auto overlayQueue = Transparent("queued late");
    overlayQueue->SetRenderQueue(1);
    AddBox("queued", {0, 0, 9}, overlayQueue);
    // At z 20 this is the farthest box from the camera at z -10, so distance alone would put it
    // first; sorting order 5 moves it behind "near". The box in queue 1 still comes later, so the
    // queue outranks the sorting order.
    AddBox("ordered", {0, 0, 20}, Transparent("ordered late"))->SetSortingOrder(5);

    const RenderFrame frame = FrameAssembler::Assemble(world);
    // An assertion stops the test here, so views[0] is not read from an empty list.
    ASSERT_EQ(frame.views.size(), 1u);
    EXPECT_EQ(Names(frame.views[0].transparent),
              (std::vector<std::string>{"far", "middle", "near", "ordered late", "queued late"}));
    EXPECT_EQ(Names(frame.views[0].opaque), (std::vector<std::string>{"Default-Lit"}));
}

TEST_F(FrameAssemblerTest, ShadowsFollowTheSettingsAndOnlyOpaqueCastersCast) {
    AddCamera({0, 5, -10});
    GameObject::Create("Sun")->AddComponent<Light>()->transform->SetEulerAngles({50, 30, 0});
    AddBox("caster", {0, 1, 0});
    AddBox("water", {2, 0, 0}, Transparent("water"));
    // Opaque but opted out, while the water is transparent, which leaves one caster of three
    // boxes.
    AddBox("ground", {0, -1, 0})->SetCastShadows(false);

    RenderSettings::Get().SetShadows(ShadowQuality::Soft);
    RenderFrame frame = FrameAssembler::Assemble(world);
    EXPECT_TRUE(frame.shadow.enabled);
    ASSERT_EQ(frame.shadowCasters.size(), 1u);
    // The caster's box lands inside the shadow map's clip space.
    const glm::vec4 clip = frame.shadow.lightViewProjection * glm::vec4(0, 1, 0, 1);
    EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);

    RenderSettings::Get().SetShadows(ShadowQuality::Off);
    frame = FrameAssembler::Assemble(world);
    EXPECT_FALSE(frame.shadow.enabled);
    EXPECT_TRUE(frame.shadowCasters.empty());
}

TEST_F(FrameAssemblerTest, BrokenOrHiddenThingsAreLeftOut) {
    AddCamera();
    auto broken = std::make_shared<Mesh>("broken");
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Index 9 points past the three vertices, whose valid indices are 0 to 2.
    broken->SetIndices({0, 1, 9});
    GameObject* object = GameObject::Create("broken");
    object->AddComponent<MeshFilter>()->SetSharedMesh(broken);
    object->AddComponent<MeshRenderer>();
    AddBox("hidden", {0, 0, 0})->gameObject->SetActive(false);
    GameObject::Create("no sprite")->AddComponent<SpriteRenderer>();

    const RenderFrame frame = FrameAssembler::Assemble(world);
    EXPECT_TRUE(frame.views[0].opaque.empty());
    EXPECT_TRUE(frame.views[0].transparent.empty());
}

TEST_F(FrameAssemblerTest, CamerasDrawInDepthOrder) {
    // The camera with the higher depth is added first, so creation order cannot pass for depth
    // order.
    Camera* late = AddCamera();
    late->SetDepth(1);
    late->SetBackgroundColor({1, 0, 0, 1});
    Camera* early = AddCamera();
    early->SetDepth(-1);
    early->SetBackgroundColor({0, 1, 0, 1});

    EXPECT_EQ(Camera::Main(), early);
    const RenderFrame frame = FrameAssembler::Assemble(world);
    ASSERT_EQ(frame.views.size(), 2u);
    // Green is the background of the camera at depth -1, which identifies the first view.
    EXPECT_EQ(frame.views[0].clearColor, glm::vec4(0, 1, 0, 1));
}

} // namespace
} // namespace rivulet::engine::testing
