// A cell making its piece from its templates, and what a fresh piece and its exits hold.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "game/board/Cell.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"

#include <gtest/gtest.h>

namespace {

using rivulet::engine::GameObject;
using rivulet::engine::ObjectTemplate;
using rivulet::game::Cell;
using rivulet::game::LinkTypeEnum;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::game::WaterStateEnum;
using rivulet::testing::DryPiece;
using rivulet::testing::PieceSpec;
using rivulet::testing::StandardExits;
using rivulet::testing::TestWorld;

// The order of the templates is kept, which matters to the test where two share a type. Callers
// make their TestWorld first, because the cell's object is created in it.
Cell* MakeCell(std::vector<ObjectTemplate> templates) {
    Cell* cell = GameObject::Create("Cell")->AddComponent<Cell>();
    cell->CellTemplates = std::move(templates);
    return cell;
}

// Types are changed back to back with no frame in between. A single child after the second call
// means the straight was detached at once, not left until the end of the frame.
TEST(CellPieces, SetTypeKeepsExactlyTheRequestedPiece) {
    TestWorld test;
    Cell* cell = MakeCell({DryPiece(ShapeTypeEnum::Straight), DryPiece(ShapeTypeEnum::Corner)});
    cell->SetType(ShapeTypeEnum::Straight, LinkTypeEnum::Regular);
    cell->SetType(ShapeTypeEnum::Corner, LinkTypeEnum::Regular);
    ASSERT_EQ(cell->transform->ChildCount(), 1);
    EXPECT_EQ(cell->Piece()->ShapeType, ShapeTypeEnum::Corner);
    // The type is held twice, on the cell and on its piece, and the two must agree after a change.
    EXPECT_EQ(cell->ShapeType, ShapeTypeEnum::Corner);

    cell->SetType(ShapeTypeEnum::Empty, LinkTypeEnum::Regular);
    EXPECT_EQ(cell->transform->ChildCount(), 0);
    // The cell was emptied just before, so a count of 0 here means that asking for a type without
    // a template adds nothing. It does not show whether an existing piece would be removed.
    cell->SetType(ShapeTypeEnum::Geyser, LinkTypeEnum::Regular);
    EXPECT_EQ(cell->transform->ChildCount(), 0) << "no template for that type: the cell stays empty";
}

TEST(CellPieces, TheFirstTemplateOfATypeWins) {
    TestWorld test;
    Cell* cell = MakeCell(
        {DryPiece({"Plain straight", ShapeTypeEnum::Straight, StandardExits(ShapeTypeEnum::Straight)}),
         DryPiece({"Mossy straight", ShapeTypeEnum::Straight, StandardExits(ShapeTypeEnum::Straight)})});
    // The check is repeated because a random choice between the two templates could pick the first
    // by luck. Three fair picks in a row would do so once in eight.
    for (int round = 0; round < 3; ++round) {
        cell->UpdateShapeType();
        cell->SetType(ShapeTypeEnum::Straight, LinkTypeEnum::Regular);
        EXPECT_EQ(cell->transform->GetChild(0)->gameObject->Name(), "Plain straight");
    }
}

// The two cells hold templates that share a name but differ in shape. A lookup shared between
// cells and keyed by name alone would give the second cell a straight. Going back to the first
// cell afterwards catches the opposite mistake, where the later template replaces the earlier one.
TEST(CellPieces, AReusedTemplateNameStillGivesTheRightPiece) {
    TestWorld test;
    Cell* straight = MakeCell(
        {DryPiece({"Reused name", ShapeTypeEnum::Straight, StandardExits(ShapeTypeEnum::Straight)})});
    straight->SetType(ShapeTypeEnum::Straight, LinkTypeEnum::Regular);
    ASSERT_NE(straight->Piece(), nullptr);

    Cell* corner =
        MakeCell({DryPiece({"Reused name", ShapeTypeEnum::Corner, StandardExits(ShapeTypeEnum::Corner)})});
    corner->SetType(ShapeTypeEnum::Corner, LinkTypeEnum::Regular);
    ASSERT_NE(corner->Piece(), nullptr);
    EXPECT_EQ(corner->Piece()->ShapeType, ShapeTypeEnum::Corner);
    straight->SetType(ShapeTypeEnum::Straight, LinkTypeEnum::Regular);
    ASSERT_NE(straight->Piece(), nullptr);
    EXPECT_EQ(straight->Piece()->ShapeType, ShapeTypeEnum::Straight);
}

// The cell is placed and turned before it makes its piece. The piece must then sit on the cell
// with a local angle of 0, since the 270 degrees already come from the parent and adding them
// again would turn it twice.
TEST(CellPieces, ThePieceTakesTheCellsPlacement) {
    TestWorld test;
    Cell* cell = MakeCell({DryPiece(ShapeTypeEnum::Corner)});
    cell->transform->SetPosition({2.0f, 0.0f, -1.0f});
    cell->transform->SetEulerAngles({0.0f, 270.0f, 0.0f});
    cell->SetType(ShapeTypeEnum::Corner, LinkTypeEnum::Regular);
    const auto* piece = cell->Piece();
    EXPECT_NEAR(glm::distance(piece->transform->Position(), glm::vec3(2.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(piece->transform->LocalEulerAngles().y, 0.0f, 1e-3f);
    // R0 of the unturned piece (+z) faces -x after three quarter turns.
    const glm::vec3 r0 = piece->GetExits()[0]->transform->Position();
    // The exit lies half a unit from the centre. Turned to face -x, it stands at 2 - 0.5 = 1.5
    // with z unchanged at -1.
    EXPECT_NEAR(r0.x, 1.5f, 1e-5f);
    EXPECT_NEAR(r0.z, -1.0f, 1e-5f);
}

// GetExits is asked again after the object is switched off, because the first result is a copy of
// the list made earlier. The remaining exits keep their order, so the first two entries still have
// the same meaning.
TEST(CellPieces, ExitsOnInactiveObjectsAreNotThePiecesExits) {
    TestWorld test;
    Cell* cell = MakeCell({DryPiece(ShapeTypeEnum::Tee)});
    cell->SetType(ShapeTypeEnum::Tee, LinkTypeEnum::Regular);
    auto exits = cell->Piece()->GetExits();
    ASSERT_EQ(exits.size(), 3u);
    exits[2]->gameObject->SetActive(false);
    exits = cell->Piece()->GetExits();
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0]->type, ModuleConnectorType::R0);
    EXPECT_EQ(exits[1]->type, ModuleConnectorType::R90);
}

// The exits are read straight after SetType with no frame stepped, so these are the values a piece
// starts with and not ones that a first update put right.
TEST(CellPieces, AFreshExitIsDryAndUnmarked) {
    TestWorld test;
    Cell* cell = MakeCell({DryPiece(ShapeTypeEnum::Straight)});
    cell->SetType(ShapeTypeEnum::Straight, LinkTypeEnum::Regular);
    for (const auto* exit : cell->Piece()->GetExits()) {
        EXPECT_EQ(exit->WaterState, WaterStateEnum::WaterTurnOff);
        EXPECT_FALSE(exit->IsStarter);
        EXPECT_FALSE(exit->IsFinal);
        EXPECT_FALSE(exit->InRotating);
        EXPECT_FALSE(exit->IsValve());
        EXPECT_FALSE(exit->waterfall);
        EXPECT_EQ(exit->GetWaterLevel(), 0.0f) << "no surface, no water";
    }
}

// A fixed straight may be flipped along x, along z, along both or not at all. The height axis
// stays at 1 in all four.
TEST(CellPieces, OnlyFixedStraightsAreMirrored) {
    TestWorld test;
    const std::vector<glm::vec3> mirrors = {{1, 1, 1}, {1, 1, -1}, {-1, 1, 1}, {-1, 1, -1}};
    Cell* cell = MakeCell({DryPiece(ShapeTypeEnum::StraightFixed), DryPiece(ShapeTypeEnum::CornerFixed),
                           DryPiece(ShapeTypeEnum::Straight)});
    std::vector<int> seen(mirrors.size(), 0);
    // With even draws, the chance that 64 rounds miss one of the four mirrors is about 4 x
    // 0.75^64, or 4 in 100 million, so this needs no seed.
    for (int round = 0; round < 64; ++round) {
        cell->SetType(ShapeTypeEnum::StraightFixed, LinkTypeEnum::Regular);
        // The mirror is on the mesh's transform and not on the piece's own. The static_cast is
        // unchecked and relies on the templates producing Shape pieces.
        const glm::vec3 scale =
            static_cast<rivulet::game::Shape*>(cell->Piece())->meshFilter->transform->LocalScale();
        // Exact comparison works here because 1 and -1 have exact float values. The assertion
        // below must stop the test when nothing is found, as the index would otherwise lie past
        // the end of seen.
        const auto found = std::find(mirrors.begin(), mirrors.end(), scale);
        ASSERT_NE(found, mirrors.end()) << "scale (" << scale.x << ", " << scale.y << ", " << scale.z << ")";
        ++seen[static_cast<std::size_t>(found - mirrors.begin())];
    }
    for (std::size_t k = 0; k < mirrors.size(); ++k)
        EXPECT_GT(seen[k], 0) << "mirror " << k << " never drawn";

    // The same cell is reused after the mirrored rounds, so this also checks that a flip does not
    // carry over to the next piece.
    for (const ShapeTypeEnum type : {ShapeTypeEnum::CornerFixed, ShapeTypeEnum::Straight}) {
        cell->SetType(type, LinkTypeEnum::Regular);
        EXPECT_EQ(static_cast<rivulet::game::Shape*>(cell->Piece())->meshFilter->transform->LocalScale(),
                  glm::vec3(1.0f));
    }
}

} // namespace
