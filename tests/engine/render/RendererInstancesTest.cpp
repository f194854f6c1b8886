/*
 * Checks when render components share meshes and materials and when they make copies of their own.
 * Shared and own objects are told apart by pointer, and their contents are then compared to show
 * that a change to one does not reach the other. The last test runs a whole frame and reads back
 * which material each submesh was drawn with.
 */
#include "RenderTestWorld.h"

#include "engine/render/BuiltinMaterials.h"
#include "engine/render/SpriteRenderer.h"

namespace rivulet::engine::testing {
namespace {

using RendererInstancesTest = RenderTestWorld;

TEST_F(RendererInstancesTest, OwnMeshAndMaterialCopiesLeaveTheSharedOnesAlone) {
    auto sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, "Channel");
    MeshRenderer* first = AddBox("first", {0, 0, 0}, sharedMaterial);
    MeshRenderer* second = AddBox("second", {2, 0, 0}, sharedMaterial);
    auto* filter = first->GetComponent<MeshFilter>();
    // Holding the shared mesh here keeps it at hand for comparison after the filter has switched
    // to its own copy.
    const auto sharedMesh = filter->SharedMesh();

    const auto ownMesh = filter->GetMesh();
    EXPECT_NE(ownMesh, sharedMesh);
    EXPECT_EQ(filter->GetMesh(), ownMesh) << "the copy is made once";
    // One colour is needed per vertex. The shared mesh staying white afterwards shows that the
    // copy owns its colour data and does not merely wrap the same mesh.
    ownMesh->SetColors(std::vector<glm::vec4>(ownMesh->VertexCount(), glm::vec4(0, 0, 1, 0.5f)));
    EXPECT_EQ(sharedMesh->Colors()[0], glm::vec4(1.0f));

    const auto ownMaterial = first->GetMaterial();
    EXPECT_NE(ownMaterial, sharedMaterial);
    EXPECT_EQ(first->GetMaterial(), ownMaterial);
    ownMaterial->SetFloat("_LightAttenuation", 0.87f);
    EXPECT_FALSE(sharedMaterial->FindFloat("_LightAttenuation"));
    EXPECT_EQ(second->SharedMaterial(), sharedMaterial);

    // This is the other direction: a change to the shared material reaches the second box, which
    // still uses it, but not the copy the first box already took.
    sharedMaterial->SetColor({1, 0, 0, 1});
    EXPECT_EQ(second->SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ownMaterial->Color(), glm::vec4(1.0f)) << "the copy was taken before the change";

    MeshRenderer* third = AddBox("third", {4, 0, 0}, sharedMaterial);
    third->SetSharedMaterials({sharedMaterial, std::make_shared<Material>(ShaderKind::Lit, "Rim")});
    const std::vector<std::shared_ptr<Material>> copies = third->GetMaterials();
    // Replaces slot 0 only. The list still has two entries, so the next GetMaterials() has to copy
    // slot 0 again while slot 1 returns the copy it made before.
    third->SetSharedMaterial(sharedMaterial);
    const std::vector<std::shared_ptr<Material>> again = third->GetMaterials();
    EXPECT_NE(again[0], sharedMaterial);
    EXPECT_NE(again[0], copies[0]) << "a shared first material put back is copied afresh";
    EXPECT_EQ(again[1], copies[1]) << "the others keep their copies";
}

// A board's thousand ground shadows show one quad: one mesh for all, and a sprite that changes
// (a fading tint, another picture, a flip) takes a quad of its own and leaves the others' alone.
TEST_F(RendererInstancesTest, SpritesShowingTheSameQuadShareOneThatNoneOfThemChanges) {
    const auto picture = Sprite::Create(Texture::White(), 2.0f);
    // Returns the bare mesh pointer, so the comparisons below are about identity, not equal
    // contents. A sprite that yields no draw item makes at(0) throw and fails the test.
    const auto quadOf = [](SpriteRenderer& sprite) {
        std::vector<DrawItem> items;
        sprite.CollectDrawItems({}, items);
        return items.at(0).mesh;
    };
    std::vector<SpriteRenderer*> shadows;
    for (int i = 0; i < 3; ++i) {
        shadows.push_back(GameObject::Create("shadow")->AddComponent<SpriteRenderer>());
        shadows.back()->SetSprite(picture);
    }
    const Mesh* shared = quadOf(*shadows[0]);
    EXPECT_EQ(quadOf(*shadows[1]), shared);
    EXPECT_EQ(quadOf(*shadows[2]), shared);
    // Colours and corners are saved by value, because comparing the shared mesh with itself later
    // would prove nothing.
    const std::vector<glm::vec4> colours = shared->Colors();
    const std::vector<glm::vec2> uvs = shared->UVs();

    // One sprite changes its tint and another its flip, so vertex colours and texture corners are
    // each put to the test while the first sprite stays as it was.
    shadows[1]->SetColor({1, 1, 1, 0.5f});
    shadows[2]->SetFlip(true, false);
    EXPECT_NE(quadOf(*shadows[1]), shared);
    EXPECT_EQ(quadOf(*shadows[1])->Colors().front(), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_NE(quadOf(*shadows[2]), shared);
    EXPECT_EQ(quadOf(*shadows[0]), shared);
    EXPECT_EQ(shared->Colors(), colours) << "the shared quad keeps its tint";
    EXPECT_EQ(shared->UVs(), uvs) << "and its picture's corners";

    shadows[1]->SetColor(glm::vec4(1.0f));
    EXPECT_EQ(quadOf(*shadows[1]), shared) << "back to the same look, back to the same quad";
}

TEST_F(RendererInstancesTest, SubMeshesTakeTheirMaterialsAndTheLastRepeats) {
    AddCamera();
    auto mesh = Primitives::Box(glm::vec3(1.0f));
    auto indices = mesh->Indices(0);
    // All three parts are cut from the index list read above, because this call already shortens
    // submesh 0. Six indices are two triangles, so the parts hold two, two and the remaining
    // triangles of the box.
    mesh->SetIndices({indices.begin(), indices.begin() + 6}, 0);
    mesh->SetIndices({indices.begin() + 6, indices.begin() + 12}, 1);
    mesh->SetIndices({indices.begin() + 12, indices.end()}, 2);
    MeshRenderer* renderer = AddBox("three parts", {0, 0, 0});
    renderer->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto a = std::make_shared<Material>(ShaderKind::Lit, "a");
    auto b = std::make_shared<Material>(ShaderKind::Lit, "b");
    // Two materials for three submeshes: 0 takes a, 1 takes b, and 2 has no entry of its own and
    // so falls back to the last, b.
    renderer->SetSharedMaterials({a, b});

    runner.Step();
    const auto& items = runner.Renderer().LastFrame().views.at(0).opaque;
    ASSERT_EQ(items.size(), 3u);
    std::vector<std::pair<int, std::string>> drawn;
    for (const DrawItem& item : items)
        drawn.emplace_back(item.subMesh, item.material->Name());
    // Sorted by submesh number, so the check does not depend on the order in which the renderer
    // queued the items.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}, {2, "b"}}));
}

} // namespace
} // namespace rivulet::engine::testing
