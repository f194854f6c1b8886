// A fast fill (water let into a piece by the source or a finished turn) whose feeding
// neighbour is still rising: the entry edge climbs with the neighbour's level at that joint,
// never ahead of it, on the game's own pieces and network.

#include "game/water/WaterKit.h"

#include "engine/render/Mesh.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/scenes/BoardTemplates.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterMeshAnim.h"

#include <gtest/gtest.h>

namespace {

using rivulet::game::ModuleConnector;
using rivulet::game::ShapeTypeEnum;

// The source straight stands at x = -1 and the piece at x = 0, so the joint is the source's PlusX
// exit against the piece's MinusX exit. The test lets the source start to pass water on, starts
// the piece's fill itself, then compares both sides of that joint frame by frame.
TEST(FollowingFill, EntryEdgeClimbsWithTheFeedingNeighbourNeverAheadOfIt) {
    rivulet::testing::WaterScene scene(1.0f / 60.0f);
    scene.board->cellTemplate = rivulet::game::BoardTemplates::InnerCell();
    scene.board->borderCellTemplate = rivulet::game::BoardTemplates::BorderCell();
    rivulet::game::LevelAsset level = rivulet::testing::BlankLevel(2, 1);
    rivulet::testing::Put(level, -1, 0, ShapeTypeEnum::Straight, 1, rivulet::game::LinkTypeEnum::In);
    rivulet::testing::Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
    ASSERT_TRUE(scene.Load(level));
    const int sourceEntry = rivulet::testing::EntryAt(level, -1, 0);
    const int pieceEntry = rivulet::testing::EntryAt(level, 0, 0);
    ModuleConnector* feeding = scene.ExitFacing(sourceEntry, rivulet::puzzle::Side::PlusX);
    ModuleConnector* entry = scene.ExitFacing(pieceEntry, rivulet::puzzle::Side::MinusX);
    ASSERT_NE(feeding, nullptr);
    ASSERT_NE(entry, nullptr);

    scene.StartWater();
    ASSERT_TRUE(scene.test.RunUntil(
        [&] { return entry->WaterState != rivulet::game::WaterStateEnum::WaterTurnOff; }, 300))
        << "the source passes its water on";
    // The start level has to leave room for the last check. From just under 0.6, a climb of more
    // than 0.3 still ends below a full level of 1.
    const float startLevel = feeding->GetWaterLevel();
    ASSERT_LT(startLevel, 0.6f) << "the neighbour is still rising";

    rivulet::game::WaterMeshAnim* surface = scene.SurfaceAt(pieceEntry);
    // The surface is filled directly instead of through the piece's driver, and false asks for the
    // fast fill.
    surface->FillFromConnector(entry, false);
    const int edgeVertex =
        surface->vertexPerConnector[static_cast<size_t>(rivulet::game::ToInt(entry->type))].front();
    // Dividing by 0.05, the height of a full surface, turns a vertex height into the same fraction
    // GetWaterLevel gives, so a height of 0.02 reads as 0.4. The mesh is reached through the
    // surface on every call, so the reading follows whichever mesh the surface currently shows.
    const auto edgeLevel = [&] {
        return surface->mesh->Vertices()[static_cast<size_t>(edgeVertex)].y / 0.05f;
    };
    EXPECT_NEAR(edgeLevel(), startLevel, 1e-5f) << "it starts at the neighbour's level";
    float previous = edgeLevel();
    for (int frame = 0; frame < 40; ++frame) {
        scene.test.Step();
        // Both levels are read after the same step. The small tolerance covers rounding in the
        // division, while the check against the previous frame has none: the edge may pause but
        // must not sink.
        EXPECT_LE(edgeLevel(), feeding->GetWaterLevel() + 1e-5f) << "frame " << frame;
        EXPECT_GE(edgeLevel(), previous) << "frame " << frame;
        previous = edgeLevel();
    }
    EXPECT_GT(previous, startLevel + 0.3f) << "it climbed with the neighbour";
}

} // namespace
