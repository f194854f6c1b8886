// The game's piece templates against the rules the board and the network build on: exits on
// the open sides the puzzle model gives each type, at the middle of the cell edge so that
// neighbours' facing exits coincide in every orientation, each labelled with the direction
// of its surface's tables whose edge lies right under it, and the parts the turn, the tap and
// the water reach for.

#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BorderCell.h"
#include "game/board/BorderShape.h"
#include "game/board/Cell.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/board/ShapeClick.h"
#include "game/puzzle/PieceType.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/PieceGeometry.h"
#include "game/scenes/ShapeTemplates.h"
#include "game/scenes/WaterfallTemplate.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/Waterfall.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using game::ShapeTypeEnum;

// Three of the tests below loop over this list, so a type missing from it goes unchecked by them.
// Border pieces come from their own template and are tested separately.
constexpr ShapeTypeEnum kInnerTypes[] = {
    ShapeTypeEnum::Straight,      ShapeTypeEnum::Corner,      ShapeTypeEnum::Tee,
    ShapeTypeEnum::StraightFixed, ShapeTypeEnum::CornerFixed, ShapeTypeEnum::TeeFixed,
    ShapeTypeEnum::Watermill,     ShapeTypeEnum::Screw,       ShapeTypeEnum::Geyser};

// Indexed by board side: 0 is +z, 1 is +x, 2 is -z and 3 is -x. SideOf must return the same
// numbering, since its result is used as the index here. Half an entry leads from a cell's centre
// to the middle of that edge, as cells are one unit wide.
const glm::vec3 kOutward[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};

// The board side (0..3) an exit stands on, from the piece's centre.
int SideOf(const game::ModuleConnector& exit, glm::vec3 centre) {
    // World positions are used, so a turned piece reports the side its exit faces now. The longer
    // horizontal axis decides and height is ignored: an offset of (0.5, y, 0) gives side 1, and
    // (0, y, -0.5) gives side 2.
    const glm::vec3 offset = exit.transform->Position() - centre;
    if (std::abs(offset.x) > std::abs(offset.z)) return offset.x > 0.0f ? 1 : 3;
    return offset.z > 0.0f ? 0 : 2;
}

// Where the surface's edge for `type` lies in the world: the middle of its first two vertices.
glm::vec3 EdgeMiddle(const game::WaterMeshAnim& surface, game::ModuleConnectorType type) {
    // The table is indexed by the connector type's number and holds indices into the mesh's
    // vertices. The entry needs at least two indices, because both are read without a check.
    const std::vector<int>& edge = surface.vertexPerConnector[static_cast<size_t>(game::ToInt(type))];
    const auto& vertices = surface.mesh->Vertices();
    const glm::vec3 a = vertices[static_cast<size_t>(edge[0])];
    const glm::vec3 b = vertices[static_cast<size_t>(edge[1])];
    // Vertices are in the surface's own space, so the midpoint is carried into the world before a
    // caller compares it with an exit's world position.
    return surface.transform->TransformPoint((a + b) * 0.5f);
}

TEST(PieceTemplates, EveryInnerPieceHasItsOpenSidesExitsAndWaterParts) {
    rivulet::testing::TestWorld test;
    for (ShapeTypeEnum type : kInnerTypes) {
        // The name goes into the failure messages, because one test body covers all the types and
        // a bare failure would not tell which piece broke.
        const std::string name = game::ShapeTemplates::Inner(type).Name();
        engine::GameObject* root = engine::Instantiate(game::ShapeTemplates::Inner(type));
        ASSERT_NE(root, nullptr) << name;
        auto* shape = root->GetComponent<game::Shape>();
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_EQ(shape->ShapeType, type);
        // Pointers are compared, not contents: the shape must refer to the very filter on child 0,
        // so reordering the template's children breaks this.
        EXPECT_EQ(shape->meshFilter.get(),
                  root->transform.GetChild(0)->gameObject->GetComponent<engine::MeshFilter>())
            << name << ": the model is the first child, which restart and batching move";
        game::WaterMeshAnim* surface = shape->RefWaterAnim.get();
        ASSERT_NE(surface, nullptr) << name;
        ASSERT_NE(surface->mesh, nullptr) << name << ": the mesh matches its tables";
        EXPECT_FALSE(surface->GetComponent<engine::MeshRenderer>()->IsEnabled())
            << name << ": dry shows no water";
        EXPECT_EQ(shape->waterFilling.get(), root->GetComponent<game::WaterFilling>());

        const std::vector<game::ModuleConnector*> exits = shape->GetExits();
        // The casts rely on both enums giving a type the same number. Orientation 0 matches the
        // piece, which was instantiated without a turn.
        const puzzle::ExitList expected =
            puzzle::ExitsOf(static_cast<puzzle::PieceType>(game::ToInt(type)), 0);
        // This has to stop the test on a mismatch, since the loop below uses the index of an exit
        // to read expected.sides.
        ASSERT_EQ(static_cast<int>(exits.size()), expected.count) << name;
        for (size_t i = 0; i < exits.size(); ++i) {
            const game::ModuleConnector& exit = *exits[i];
            const int side = SideOf(exit, root->transform.Position());
            // Comparing entry i with entry i checks the order as well as the set of sides; the
            // same exits listed in another order would fail.
            EXPECT_EQ(side, puzzle::SideIndex(expected.sides[i])) << name << ": exits in side order";
            EXPECT_EQ(game::ShapeTemplates::SideOfExitType(type, exit.type), side) << name;
            const glm::vec3 at = exit.transform->LocalPosition();
            // Height is zeroed here and checked on its own in the next expectation. An exit on
            // side 1, for example, must stand at x 0.5, z 0 in its local space.
            EXPECT_NEAR(glm::length(glm::vec3(at.x, 0, at.z) - kOutward[side] * 0.5f), 0.0f, 1e-5f) << name;
            EXPECT_NEAR(at.y, game::PieceGeometry::kWaterY, 1e-6f) << name;
            // For unit vectors a dot product of 1 means the same direction; an exit facing inwards
            // would give -1.
            EXPECT_NEAR(glm::dot(exit.transform->Forward(), kOutward[side]), 1.0f, 1e-5f)
                << name << ": faces out";
            // The links must hold both ways: the surface finds this exit under the exit's type,
            // and the exit points back to the same surface and the same filling.
            EXPECT_EQ(surface->moduleConnectors[static_cast<size_t>(game::ToInt(exit.type))].get(), &exit)
                << name;
            EXPECT_EQ(exit.waterMeshAnim.get(), surface) << name;
            EXPECT_EQ(exit.waterFilling.get(), shape->waterFilling.get()) << name;
            // Only x and z are compared, so the surface may lie at another height than the exit. A
            // swapped label would pick an edge on another side and miss by far more than the
            // tolerance.
            const glm::vec3 edge = EdgeMiddle(*surface, exit.type);
            EXPECT_NEAR(glm::length(glm::vec2(edge.x, edge.z) -
                                    glm::vec2(exit.transform->Position().x, exit.transform->Position().z)),
                        0.0f, 1e-4f)
                << name << ": the surface's edge for the exit's type lies under the exit";
        }

        auto* click = root->GetComponent<game::ShapeClick>();
        ASSERT_NE(click, nullptr) << name;
        EXPECT_EQ(click->shape.get(), shape);
        EXPECT_NE(root->GetComponent<engine::BoxCollider>(), nullptr) << name;
        auto* shadow = root->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(shadow, nullptr) << name;
        EXPECT_EQ(shadow->gameObject->Name(), "shadow");
        // Each piece is removed before the next type is made, so the pieces, which all stand at
        // the same default place, do not pile up.
        engine::DestroyImmediate(root);
    }
}

// No pairs are built. Each exit is shown to stand at the middle of its cell edge, and two
// neighbours share that point: side 1 of a cell at (3, 0, -2) and side 3 of the one at (4, 0, -2)
// both give x 3.5, z -2.
TEST(PieceTemplates, FacingExitsOfNeighboursCoincideInEveryOrientation) {
    rivulet::testing::TestWorld test;
    // Each type turned each way, beside each other type turned each way: where both have an
    // exit on the shared edge, the two stand at the same place.
    for (ShapeTypeEnum type : kInnerTypes)
        for (int quarter = 0; quarter < 4; ++quarter) {
            // A centre away from the origin exposes an exit whose place ignores where the piece
            // stands.
            const glm::vec3 centre{3.0f, 0.0f, -2.0f};
            engine::GameObject* piece =
                engine::Instantiate(game::ShapeTemplates::Inner(type), centre,
                                    engine::Transform::FromEuler({0, 90.0f * quarter, 0}));
            for (game::ModuleConnector* exit : piece->GetComponent<game::Shape>()->GetExits()) {
                // The side is read after the turn, so this checks the place on whichever edge the
                // exit has reached, not which edge that is.
                const int side = SideOf(*exit, centre);
                const glm::vec3 edgeMiddle = centre + kOutward[side] * 0.5f;
                EXPECT_NEAR(
                    glm::distance(glm::vec2(exit->transform->Position().x, exit->transform->Position().z),
                                  glm::vec2(edgeMiddle.x, edgeMiddle.z)),
                    0.0f, 1e-5f)
                    << game::ShapeTemplates::Inner(type).Name() << " turned " << quarter;
            }
            engine::DestroyImmediate(piece);
        }
}

TEST(PieceTemplates, FixedPiecesLookDifferentFromTheirTurnableTwins) {
    rivulet::testing::TestWorld test;
    const std::pair<ShapeTypeEnum, ShapeTypeEnum> twins[] = {
        {ShapeTypeEnum::Straight, ShapeTypeEnum::StraightFixed},
        {ShapeTypeEnum::Corner, ShapeTypeEnum::CornerFixed},
        {ShapeTypeEnum::Tee, ShapeTypeEnum::TeeFixed}};
    for (const auto& [turnable, fixed] : twins) {
        engine::GameObject* a = engine::Instantiate(game::ShapeTemplates::Inner(turnable));
        engine::GameObject* b = engine::Instantiate(game::ShapeTemplates::Inner(fixed));
        const auto& meshA = a->GetComponent<game::Shape>()->meshFilter->SharedMesh();
        const auto& meshB = b->GetComponent<game::Shape>()->meshFilter->SharedMesh();
        EXPECT_NE(meshA, meshB);
        // The fixed mesh must hold strictly more vertices, so a mere recolouring of the turnable
        // one would not pass.
        EXPECT_GT(meshB->VertexCount(), meshA->VertexCount()) << "the rivets";
        // Only the first vertex's colour is compared, so both meshes need vertex colours and must
        // differ at that vertex.
        EXPECT_NE(meshA->Colors().front(), meshB->Colors().front()) << "stone, not sand";
    }
}

TEST(PieceTemplates, BorderEndPieceHasItsInnerThenOuterEndAndDressesAsWhatTheBoardMadeIt) {
    rivulet::testing::TestWorld test;
    // Returns the root together with its piece, before any frame has run, so that a test can mark
    // an exit as the board would before the piece dresses.
    const auto make = [] {
        engine::GameObject* root = engine::Instantiate(game::ShapeTemplates::BorderEnd());
        auto* piece = root->GetComponent<game::BorderShape>();
        return std::pair{root, piece};
    };
    auto [source, sourcePiece] = make();
    ASSERT_NE(sourcePiece, nullptr);
    EXPECT_EQ(sourcePiece->ShapeType, ShapeTypeEnum::Straight);
    EXPECT_EQ(source->GetComponent<game::ShapeClick>(), nullptr) << "border pieces never turn";
    const std::vector<game::ModuleConnector*> exits = sourcePiece->GetExits();
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_GT(exits[0]->transform->LocalPosition().z, 0.0f) << "the inner end first";
    EXPECT_LT(exits[1]->transform->LocalPosition().z, 0.0f);
    // Marked before the Step below, by whose end the piece must have chosen which part to show.
    exits[1]->IsStarter = true;

    auto [outlet, outletPiece] = make();
    // Here it is the inner end, on +z, that is final; the source piece used its other end. That
    // difference is what the half turn checked at the end depends on.
    outletPiece->GetExits()[0]->IsFinal = true; // the board chose the other end
    test.Step();

    const auto shown = [](engine::GameObject* root, const char* part) {
        // Looks a part up by its name under the root and reads its own active flag, so renaming a
        // part in the template breaks the checks below.
        return root->transform.Find(part)->gameObject->ActiveSelf();
    };
    EXPECT_TRUE(shown(source, "spring"));
    EXPECT_FALSE(shown(source, "outlet"));
    EXPECT_FALSE(shown(outlet, "spring"));
    EXPECT_TRUE(shown(outlet, "outlet"));
    EXPECT_NEAR(outlet->transform.Find("outlet")->LocalEulerAngles().y, 180.0f, 1e-3f) << "turned to its end";
}

TEST(PieceTemplates, CellsMakeEveryPieceTypeAndTheWaterfallStartsHidden) {
    rivulet::testing::TestWorld test;
    engine::GameObject* cellObject = engine::Instantiate(game::BoardTemplates::InnerCell());
    auto* cell = cellObject->GetComponent<game::Cell>();
    for (ShapeTypeEnum type : kInnerTypes) {
        // The same cell is given one type after another with no frame between. A child count of 1
        // each time shows that the previous piece has left the cell at once, not at the end of a
        // frame.
        cell->SetType(type, game::LinkTypeEnum::Regular);
        ASSERT_EQ(cellObject->transform.ChildCount(), 1);
        EXPECT_EQ(cell->Piece()->ShapeType, type);
    }
    engine::GameObject* borderObject = engine::Instantiate(game::BoardTemplates::BorderCell());
    borderObject->GetComponent<game::BorderCell>()->SetType(ShapeTypeEnum::Straight, game::LinkTypeEnum::Out);
    EXPECT_NE(borderObject->GetComponentInChildren<game::BorderShape>(), nullptr);

    engine::GameObject* waterfall = engine::Instantiate(game::WaterfallTemplate::Get());
    auto* component = waterfall->GetComponent<game::Waterfall>();
    ASSERT_NE(component->meshFilter.get(), nullptr);
    ASSERT_NE(component->particleSystem.get(), nullptr);
    // Read before any frame runs, so the template itself has to come with its renderer off.
    EXPECT_FALSE(component->meshFilter->gameObject->GetComponent<engine::MeshRenderer>()->IsEnabled());
    // A few frames give start-up code its chance to run; the particles must still be idle
    // afterwards.
    test.Step(5);
    EXPECT_FALSE(component->particleSystem->IsPlaying());
}

} // namespace
