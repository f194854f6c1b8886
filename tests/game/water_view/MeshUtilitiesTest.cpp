// The mesh helpers: a scenery model merged into one mesh with nothing moving, vertex welding
// that keeps faces flat, the material's turned vectors, and the small setup and test aids.

#include "game/water_view/MeshOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/board/ShapeMesh.h"
#include "game/water_view/MaterialsHelper.h"
#include "game/water_view/MeshDrawer.h"
#include "game/water_view/MeshRotationTool.h"
#include "game/water_view/TestMaterialChanger.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;

// Each call makes a separate material, even for the same name. Parts meant to share one must
// therefore be given the same pointer, as the tests do with stone.
std::shared_ptr<engine::Material> Look(const char* name) {
    return std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
}

// Builds a child of the parent with a half-unit box to draw. The turn grows with the x position,
// 30 degrees per unit, so parts at x = 0 to 3 stand at 0, 30, 60 and 90 degrees, and a merge that
// lost a part's rotation would put its vertices in the wrong places.
engine::GameObject* Part(const std::string& name, engine::GameObject& parent, glm::vec3 at,
                         std::shared_ptr<engine::Material> material) {
    engine::GameObject* part = engine::GameObject::Create(name, &parent.transform);
    part->transform.SetLocalPosition(at);
    part->transform.SetLocalEulerAngles({0.0f, 30.0f * at.x, 0.0f});
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box({0.5f, 0.5f, 0.5f}));
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return part;
}

// Gives where the object's mesh vertices show in the world, in mesh order. The object must have a
// MeshFilter with a mesh. The w of 1 makes the matrix apply its translation as well as its turn
// and scale.
std::vector<glm::vec3> WorldVertices(const engine::GameObject& object) {
    std::vector<glm::vec3> placed;
    const glm::mat4& place = object.transform.LocalToWorldMatrix();
    for (const glm::vec3& v : object.GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices())
        placed.push_back(glm::vec3(place * glm::vec4(v, 1.0f)));
    return placed;
}

// World positions are recorded from the separate parts, then read again from the model's merged
// mesh. Equal positions show that nothing moved on screen, whatever local coordinates the merged
// mesh uses.
TEST(MeshOptimizer, MergesTheSharedMaterialsPartsInPlaceAndMovesNothing) {
    rivulet::testing::TestWorld test;
    const auto stone = Look("Stone");
    engine::GameObject* model = engine::GameObject::Create("Rocks");
    // The model is moved, turned and scaled on purpose. The merged mesh is drawn through the
    // model's own transform, so the merge has to bring each vertex into the model's local space;
    // storing world positions would apply this placement twice.
    model->transform.SetPosition({4.0f, 1.0f, -3.0f});
    model->transform.SetEulerAngles({0.0f, 40.0f, 0.0f});
    model->transform.SetLocalScale({1.5f, 1.5f, 1.5f});
    // The model's own renderer carries the material that picks the parts: the stone children join
    // the merge and the moss child does not.
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stone);
    std::vector<engine::GameObject*> parts;
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            Part("rock " + std::to_string(i), *model, {static_cast<float>(i), 0.0f, 1.0f}, stone));
    engine::GameObject* moss = Part("moss", *model, {0.0f, 1.0f, 0.0f}, Look("Moss"));
    engine::GameObject* spray = engine::GameObject::Create("spray", &moss->transform); // not a part at all

    // These positions must be taken before the optimizer runs. They are gathered part by part in
    // child order, and the comparison below goes index by index, so the merged mesh has to keep
    // that order too.
    std::vector<glm::vec3> expected;
    for (engine::GameObject* part : parts)
        for (const glm::vec3& v : WorldVertices(*part))
            expected.push_back(v);
    const glm::vec3 mossAt = moss->transform.Position();
    const glm::vec3 sprayAt = spray->transform.Position();
    auto* optimizer = model->AddComponent<MeshOptimizer>();
    test.Step();

    // The merged parts stay in the scene with their renderers off, since leaving them on would
    // draw the same rocks twice. The model's renderer stays on to show the merged mesh.
    for (engine::GameObject* part : parts)
        EXPECT_FALSE(part->GetComponent<engine::MeshRenderer>()->IsEnabled()) << part->Name();
    EXPECT_TRUE(moss->GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(model->GetComponent<engine::MeshRenderer>()->IsEnabled());
    const std::vector<glm::vec3> merged = WorldVertices(*model);
    ASSERT_EQ(merged.size(), expected.size());
    for (size_t i = 0; i < merged.size(); ++i)
        EXPECT_NEAR(glm::distance(merged[i], expected[i]), 0.0f, 1e-4f)
            << "vertex " << i << " shows in place";
    EXPECT_EQ(moss->transform.Position(), mossAt) << "the part in another material stays put";
    EXPECT_EQ(spray->transform.Position(), sprayAt);
    // Four stone rocks are listed as merged; the moss and the empty spray object are not.
    EXPECT_EQ(optimizer->MergedParts().size(), 4u);

    // ShowMeshes and HideMeshes are opposite switches between the separate parts and the merged
    // mesh. Each call must flip both sides, or the rocks would be drawn twice or not at all.
    optimizer->ShowMeshes();
    EXPECT_TRUE(parts[0]->GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(model->GetComponent<engine::MeshRenderer>()->IsEnabled());
    optimizer->HideMeshes();
    EXPECT_FALSE(parts[0]->GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(model->GetComponent<engine::MeshRenderer>()->IsEnabled());
}

// Scenery built in one go merges as it wakes, before any frame could draw its parts, with the
// parts as they stand then (one switched off by its season stays out), and gives up the parts
// made only to be merged; a part holding more than its mesh stays, switched off.
TEST(MeshOptimizer, AModelBuiltInOneGoMergesAsItWakesAndGivesUpItsParts) {
    rivulet::testing::TestWorld test;
    const auto stone = Look("Stone");
    engine::GameObject* offSeason = nullptr;
    engine::GameObject* holder = nullptr;
    std::vector<glm::vec3> expected;
    // The builder runs inside Instantiate and captures by reference, so it fills in holder,
    // offSeason and expected for the checks that follow. Those pointers are null until then.
    const engine::ObjectTemplate scenery{
        "Scenery", [&](engine::Transform* parent) {
            engine::GameObject* tile = engine::GameObject::Create("Tile", parent);
            tile->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stone);
            // The flag is set while the tile is still being built and has no children yet. The
            // merge happens when the finished tile wakes, so it sees both the flag and the parts
            // added after it.
            tile->AddComponent<MeshOptimizer>()->dropParts = true;
            for (int i = 0; i < 2; ++i)
                Part("rock " + std::to_string(i), *tile, {static_cast<float>(i), 0.0f, 0.0f}, stone);
            // This rock has a child of its own. Dropping it would take the spray along, so it must
            // survive the merge with its renderer off.
            holder = Part("rock with a spray", *tile, {0.0f, 0.0f, 2.0f}, stone);
            engine::GameObject::Create("spray", &holder->transform);
            offSeason = Part("pumpkin", *tile, {3.0f, 0.0f, 0.0f}, stone);
            // The pumpkin shares the stone material and is left out because it is inactive, not
            // because of its look. The loop below skips it in the expected vertices for the same
            // reason.
            offSeason->SetActive(false);
            for (int i = 0; i < tile->transform.ChildCount(); ++i)
                if (tile->transform.GetChild(i)->gameObject != offSeason)
                    for (const glm::vec3& v : WorldVertices(*tile->transform.GetChild(i)->gameObject))
                        expected.push_back(v);
            return tile;
        }};
    engine::GameObject* tile = engine::Instantiate(scenery);
    // The builder gave the tile no MeshFilter, so finding one with a mesh before any step proves
    // that the merge took place during Instantiate.
    const auto* filter = tile->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->SharedMesh()) << "merged as it woke";
    const std::vector<glm::vec3> merged = WorldVertices(*tile);
    ASSERT_EQ(merged.size(), expected.size()) << "merged before the first frame, the pumpkin left out";
    for (size_t i = 0; i < merged.size(); ++i)
        EXPECT_NEAR(glm::distance(merged[i], expected[i]), 0.0f, 1e-4f) << "vertex " << i;
    EXPECT_FALSE(holder->GetComponent<engine::MeshRenderer>()->IsEnabled());
    test.Step();
    // Four children were built: two plain rocks, the rock with a spray and the pumpkin. The two
    // plain rocks are dropped, which leaves two, and this is checked after a step rather than
    // right after waking.
    EXPECT_EQ(tile->transform.ChildCount(), 2) << "the plain rocks are gone";
    EXPECT_EQ(holder->transform.Parent(), &tile->transform);
    EXPECT_FALSE(holder->GetComponent<engine::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(offSeason->ActiveSelf());
    auto* optimizer = tile->GetComponent<MeshOptimizer>();
    EXPECT_TRUE(optimizer->MergedParts().empty());
    // With the dropped parts gone there is nothing left to gather. A second merge must then leave
    // the existing mesh in place instead of replacing it with an empty one.
    optimizer->CombineMesh();
    EXPECT_EQ(WorldVertices(*tile).size(), expected.size()) << "merging again keeps the merged mesh";
}

// Two triangles of a quad, each with its own three corners: six vertices on four places.
std::shared_ptr<engine::Mesh> SplitQuad(glm::vec4 secondColour = glm::vec4(1.0f)) {
    // The corners at (0, 0, 0) and (1, 0, 1) lie on the shared diagonal and appear twice, as
    // vertices 0 and 3 and vertices 2 and 4. Welding both pairs takes six vertices down to four. A
    // different second colour makes the pairs differ in more than place, so they must stay apart.
    auto mesh = std::make_shared<engine::Mesh>("quad");
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}});
    mesh->SetNormals(std::vector<glm::vec3>(6, {0, 1, 0}));
    const glm::vec4 white(1.0f);
    mesh->SetColors({white, white, white, secondColour, secondColour, secondColour});
    mesh->SetIndices({0, 1, 2, 3, 4, 5});
    return mesh;
}

TEST(AutoWeld, JoinsDuplicatesAndKeepsFacesSeamsAndTriangles) {
    // The step sizes include 0, not-a-number and a tiny value, and the result must not depend on
    // them. The box keeps 24 vertices, 6 faces with 4 corners each, because the three vertices
    // that meet at a corner have different normals; joining them would round off the flat faces.
    const struct {
        const char* what;
        std::shared_ptr<engine::Mesh> mesh;
        float bucketStep;
        int vertices;
    } cases[] = {
        {"a quad's duplicated corners", SplitQuad(), 0.5f, 4},
        {"the same with a step of 0", SplitQuad(), 0.0f, 4},
        {"the same with a step that is not a number", SplitQuad(), std::nanf(""), 4},
        {"a colour seam between the triangles", SplitQuad({1, 0, 0, 1}), 0.5f, 6},
        {"a box, whose corners join faces at right angles", engine::Primitives::Box({1, 1, 1}), 0.5f, 24},
        {"far apart with a tiny step", SplitQuad(), 1e-7f, 4},
    };
    for (const auto& c : cases) {
        // Both lists are copies, not references, because the weld changes this same mesh and the
        // old places are needed for the comparison.
        const std::vector<glm::vec3> before = c.mesh->Vertices();
        const std::vector<uint32_t> triangles = c.mesh->Indices(0);
        const auto welded = MeshOptimizer::AutoWeld(c.mesh, 1e-6f, c.bucketStep);
        ASSERT_EQ(welded, c.mesh) << c.what << ": welded in place";
        EXPECT_EQ(welded->VertexCount(), c.vertices) << c.what;
        ASSERT_EQ(welded->Indices(0).size(), triangles.size()) << c.what;
        // Every triangle keeps its corners' places, in order, so it faces the same way.
        for (size_t i = 0; i < triangles.size(); ++i)
            EXPECT_EQ(welded->Vertices()[welded->Indices(0)[i]], before[triangles[i]])
                << c.what << ", corner " << i;
        // Normals are stored per vertex, so they must shrink together with the vertices or the two
        // lists would no longer match.
        EXPECT_EQ(welded->Normals().size(), welded->Vertices().size()) << c.what;
    }
}

TEST(MeshHelpers, MaterialVectorsTurnByTheMaterialsRotation) {
    MaterialsHelper helper;
    helper.material = Look("Water");
    helper.material->SetFloat("_Rotation", 90.0f);
    const glm::vec3 front = helper.Calc(helper.vectorFront);
    EXPECT_NEAR(glm::distance(front, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    // The x component holds the sine, which is 1 at 90 degrees; a cosine there would be 0. It is
    // read after Calc and before UpdateMaterialVectors, so Calc on its own must have brought it up
    // to date from the material.
    EXPECT_NEAR(helper.sinCos.x, 1.0f, 1e-5f);
    helper.UpdateMaterialVectors();
    // The vectors are compared with all four components, so the w written to the material has to
    // be 0, as for a direction.
    EXPECT_NEAR(glm::distance(helper.material->GetVector("_VectorLeft"), glm::vec4(-1, 0, 0, 0)), 0.0f,
                1e-5f);
    EXPECT_NEAR(glm::distance(helper.material->GetVector("_VectorRight"), glm::vec4(1, 0, 0, 0)), 0.0f,
                1e-5f);
}

TEST(MeshHelpers, SetupAidsSwapAnglesDrawCopiesAndChangeMaterials) {
    rivulet::testing::TestWorld test;
    engine::GameObject* root = engine::GameObject::Create("Imported");
    engine::GameObject* child = engine::GameObject::Create("part", &root->transform);
    child->transform.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    // The call works on the child's angles: y and z change places and x is cleared, so (10, 20,
    // 30) becomes (0, 30, 20).
    root->AddComponent<MeshRotationTool>()->SwapZY();
    EXPECT_NEAR(glm::distance(child->transform.LocalEulerAngles(), glm::vec3(0, 30, 20)), 0.0f, 1e-3f);

    // Two piece models named "mesh", each with the piece's model marker.
    engine::GameObject* board = engine::GameObject::Create("Board");
    std::vector<engine::GameObject*> models;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* model = Part("mesh", *board, {static_cast<float>(i), 0.0f, 0.0f}, Look("Sand"));
        // The marker is added after Part has set the mesh, so that mesh is already there when the
        // marker wakes and can be kept as the original.
        model->AddComponent<ShapeMesh>();
        models.push_back(model);
    }
    // The drawer and the changer get their settings before the first step, which is when the
    // drawer looks for the models under the board.
    auto* drawer = engine::GameObject::Create("Drawer")->AddComponent<MeshDrawer>();
    drawer->board = board;
    drawer->meshes = {engine::Primitives::Box({1, 1, 1})};
    drawer->material = Look("Arcway");
    auto* changer = engine::GameObject::Create("Changer")->AddComponent<TestMaterialChanger>();
    changer->changeToArcways = Look("Test arcways");
    test.Step();
    EXPECT_EQ(drawer->arcways.size(), 2u);
    for (engine::GameObject* model : models)
        EXPECT_FALSE(model->ActiveSelf()) << "only the drawn copies show";
    std::vector<engine::DrawItem> items;
    drawer->CollectDrawItems({}, items);
    ASSERT_EQ(items.size(), 2u);
    // The draw items follow the order of the drawer's matrices, one for each model replaced.
    EXPECT_EQ(items[1].model, drawer->matrices[1]);

    // The extra tenth of a second carries the run past the delay. The drawer has already switched
    // the models off by now, so the new material has to reach them while they are inactive.
    test.StepSeconds(TestMaterialChanger::kDelay + 0.1f);
    for (engine::GameObject* model : models)
        EXPECT_EQ(model->GetComponent<engine::MeshRenderer>()->SharedMaterial(), changer->changeToArcways);

    // The model marker puts back the mesh its model woke with.
    auto* marker = models[0]->GetComponent<ShapeMesh>();
    // The pointer is kept so the last check can compare identity: the marker must give back this
    // very mesh, not an equal box.
    const auto original = marker->mesh;
    models[0]->GetComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box({2, 2, 2}));
    marker->RestoreOriginalMesh();
    EXPECT_EQ(models[0]->GetComponent<engine::MeshFilter>()->SharedMesh(), original);
}

} // namespace
