// The water surface of a piece, filled and drained through its driver at fixed frame times:
// band timings, the exit reports that carry the water on, the source's held first frame,
// draining, and a fill that takes over from a drain.

#include "game/water_view/WaterViewKit.h"

#include "engine/render/Mesh.h"
#include "game/board/ModuleConnector.h"
#include "game/core/Style.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMeshAnim.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rivulet::game::ModuleConnector;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::testing::LonePiece;
using rivulet::testing::WaterViewWorld;

// Heights here are in mesh units: 0.05 is a full surface, so the visible height 0.016 is a level
// of 0.32 and 0.0125 is a quarter. One frame's plain rise is 0.1 / 60, about 0.00167, so a vertex
// needs about 30 frames to go from empty to full.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFull = 0.05f;
constexpr float kVisible = 0.016f;
constexpr float kQuarter = 0.0125f;
// One frame's rise at the plain rate (speedIn x 0.1 per second).
constexpr float kStep = 0.1f * kFrame;

// One call of the filled event: the exit reached, the water level there as a fraction of full, and
// the test frame in which it came.
struct Report {
    ModuleConnector* exit;
    float level;
    int frame;
};

TEST(WaterMeshAnim, StraightFilledSlowlyFromR0RisesBandByBandAndReportsTheFarEnd) {
    WaterViewWorld world(kFrame);
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    std::vector<Report> reports;
    // Declared outside the loop because the subscriber captures it by reference. A report sent
    // while FillThrough is still running would be marked with frame 0.
    int frame = 0;
    straight.surface->ConnectorFilledEvent.Subscribe([&](ModuleConnector* exit, float level) {
        reports.push_back({exit, level, frame});
    });

    world.FillThrough(straight, straight.Exit(ModuleConnectorType::R0), true);
    EXPECT_TRUE(straight.SurfaceShown());
    EXPECT_EQ(world.network->waterAnimsCounter, 1);

    int allFullFrame = -1;
    int endFrame = -1;
    // The heights right after the start go in first, so the index in this list equals the frame
    // number.
    std::vector<std::vector<float>> seen{straight.MeshHeights()};
    for (frame = 1; frame <= 120 && endFrame < 0; ++frame) {
        world.test.Step();
        const std::vector<float> heights = straight.MeshHeights();
        seen.push_back(heights);
        // The second band rises exactly from the step in which the first averages above a quarter.
        EXPECT_EQ(heights[2] > 0.0f, heights[0] > kQuarter) << "frame " << frame;
        // Vertices 0 and 1 form the entry edge and rise in the same band, so their heights match
        // exactly.
        EXPECT_EQ(heights[0], heights[1]);
        if (allFullFrame < 0 &&
            std::all_of(heights.begin(), heights.end(), [](float h) { return h >= kFull; }))
            allFullFrame = frame;
        if (!straight.handler->animating) endFrame = frame;
    }

    ASSERT_FALSE(reports.empty());
    // Vertex 9 belongs to the far edge at R180. This finds the first frame in which it stands
    // higher than the visible height.
    int firstVisible = 0;
    while (seen[static_cast<size_t>(firstVisible)][9] <= kVisible)
        ++firstVisible;
    const Report& first = reports.front();
    EXPECT_EQ(first.exit, straight.Exit(ModuleConnectorType::R180));
    // A frame's report goes by the height the edge had reached in the frame before, hence the
    // one-frame lag.
    EXPECT_EQ(first.frame, firstVisible + 1) << "reported in the frame after the far edge shows";
    // The edge passes the visible height somewhere within one frame's rise. The first level
    // therefore lies from 0.32 up to about 0.353, as one step of 0.00167 is about 0.033 of a full
    // surface.
    EXPECT_GE(first.level, kVisible / kFull);
    EXPECT_LT(first.level, (kVisible + kStep) / kFull);
    EXPECT_GT(reports.size(), 1u) << "the report repeats while the fill runs";
    for (const Report& report : reports)
        EXPECT_EQ(report.exit, straight.Exit(ModuleConnectorType::R180))
            << "the entry edge is never reported";

    ASSERT_GT(allFullFrame, 0);
    EXPECT_EQ(endFrame, allFullFrame + 1) << "the fill ends one frame after every vertex is full";
    // At 60 frames a second the tolerance accepts an end between about frame 54 and frame 66.
    EXPECT_NEAR(static_cast<float>(endFrame) * kFrame, 1.0f, 0.1f);
    EXPECT_EQ(world.network->waterAnimsCounter, 0);
    // Index 2 is the R180 slot, the far end of this fill.
    EXPECT_FLOAT_EQ(straight.surface->waterLevelPerConnector[2], 1.0f);
}

// Dry pieces of a kind show their template's one surface mesh; water in one piece moves a copy
// of its own and leaves the mesh the others show as it was.
TEST(WaterMeshAnim, AFillMovesThePiecesOwnCopyAndLeavesTheSharedSurfaceAlone) {
    WaterViewWorld world(kFrame);
    LonePiece filled = world.Make(ShapeTypeEnum::Straight);
    LonePiece dry = world.Make(ShapeTypeEnum::Straight, {1.0f, 0.0f, 0.0f});
    const auto shared = dry.surface->mesh;
    ASSERT_EQ(filled.surface->mesh, shared) << "one mesh while both are dry";
    // A copy of the vertices, not a reference: a change to the shared mesh would otherwise change
    // the expected values too and go unnoticed.
    const std::vector<glm::vec3> flat = shared->Vertices();

    world.FillThrough(filled, filled.Exit(ModuleConnectorType::R0), true);
    // Thirty frames are half a second, about the middle of a slow fill, so the water is up and
    // still moving when the meshes are compared.
    for (int frame = 0; frame < 30; ++frame)
        world.test.Step();
    EXPECT_NE(filled.surface->mesh, shared);
    EXPECT_GT(filled.MeshHeights().front(), 0.0f);
    EXPECT_EQ(dry.surface->mesh, shared);
    EXPECT_EQ(shared->Vertices(), flat) << "the dry piece's water stays down";
}

TEST(WaterMeshAnim, SourceFillHoldsItsFirstFrameThenSpeedsTheEntryBandsUp) {
    WaterViewWorld world(kFrame);
    LonePiece source = world.Make(ShapeTypeEnum::Straight);
    // The last argument is false here, unlike in the slow fills. A slow fill already lifts its
    // entry edge within the starting call, while this one must leave every vertex at 0 until the
    // next step.
    world.FillThrough(source, source.Exit(ModuleConnectorType::R180), false);
    for (float h : source.MeshHeights())
        EXPECT_EQ(h, 0.0f) << "nothing moves in the frame the water starts";

    world.test.Step();
    const std::vector<float> heights = source.MeshHeights();
    // The entry is at R180, so vertex 9 is on the entry edge and vertex 0 at the far end. One
    // frame gives 0.00167 * 1.5 = 0.0025.
    EXPECT_NEAR(heights[9], kStep * 1.5f, 1e-6f) << "the entry band starts at 0 and rises half as fast again";
    EXPECT_EQ(heights[0], 0.0f);
}

TEST(WaterMeshAnim, DrainLowersEveryVertexTogetherAndHidesTheSurface) {
    WaterViewWorld world(kFrame);
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    straight.surface->SetFilled();
    ModuleConnector* entry = straight.Exit(ModuleConnectorType::R0);
    // The state is set by hand so that the drain has something to turn off; otherwise the check
    // below could pass without the drain doing anything.
    entry->WaterState = rivulet::game::WaterStateEnum::WaterTurnOn;
    straight.filling->DrainFromConnector(entry, true);
    EXPECT_EQ(entry->WaterState, rivulet::game::WaterStateEnum::WaterTurnOff);
    EXPECT_EQ(world.network->waterAnimsCounter, 0) << "a drain is not counted";

    int hiddenFrame = -1;
    // The loop stops at the first hidden frame or after one second. If the surface never hides,
    // hiddenFrame stays -1 and the timing check fails.
    for (int frame = 1; frame <= 60 && hiddenFrame < 0; ++frame) {
        world.test.Step();
        const std::vector<float> heights = straight.MeshHeights();
        for (float h : heights)
            EXPECT_FLOAT_EQ(h, heights[0]) << "frame " << frame;
        if (!straight.SurfaceShown()) hiddenFrame = frame;
    }
    // Draining 0.05 at 0.1 per second takes 0.5 seconds, or 30 frames, with three frames allowed
    // either way.
    EXPECT_NEAR(static_cast<float>(hiddenFrame) * kFrame, 0.5f, 3.0f * kFrame);
    for (float level : straight.surface->waterLevelPerConnector)
        EXPECT_EQ(level, 0.0f);
}

TEST(WaterMeshAnim, FillStartedDuringADrainRisesFromWhereTheMeshStands) {
    WaterViewWorld world(kFrame);
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    straight.surface->SetFilled();
    ModuleConnector* entry = straight.Exit(ModuleConnectorType::R0);
    straight.filling->DrainFromConnector(entry, true);
    // Ten frames lower the surface by about 0.0167, from 0.05 to about 0.033. The two assertions
    // make sure the drain really is halfway, with neither a full nor an empty surface.
    world.test.Step(10);
    const float drained = straight.MeshHeights()[4];
    ASSERT_GT(drained, 0.0f);
    ASSERT_LT(drained, kFull);

    world.FillThrough(straight, entry, true);
    for (float level : straight.surface->waterLevelPerConnector)
        EXPECT_EQ(level, 0.0f) << "the interrupted drain is completed in the exit levels";
    // No step is run between the fill and this reading, so these are the heights the starting call
    // left behind.
    const std::vector<float> heights = straight.MeshHeights();
    EXPECT_FLOAT_EQ(heights[4], drained) << "the middle waits for its band, where the drain left it";
    // The entry edge does not carry on from the drained height. It drops to the neighbour's level
    // of 0 and gets one frame's rise, so it stands at about 0.00167 while the middle is still near
    // 0.033.
    EXPECT_NEAR(heights[0], kStep, 1e-6f) << "the entry edge starts from the dry neighbour's level";
    EXPECT_TRUE(straight.SurfaceShown());
    EXPECT_EQ(world.network->waterAnimsCounter, 1);
}

// Pieces whose exits already hold water fill from all of them at once.
TEST(WaterMeshAnim, WaterFromSeveralExitsStartsFromAllTheirEdges) {
    // The first wet exit is the one the fill enters through; the others are marked as already
    // flowing. The bands are vertex numbers compared as lists, so their order counts as well.
    struct Case {
        ShapeTypeEnum type;
        std::vector<ModuleConnectorType> wet;
        std::vector<int> firstBand;
        std::vector<int> lastBand;
    };
    const std::vector<Case> cases{
        {ShapeTypeEnum::Corner, {ModuleConnectorType::R90, ModuleConnectorType::R180}, {0, 1, 8, 9}, {4, 5}},
        {ShapeTypeEnum::Straight, {ModuleConnectorType::R0, ModuleConnectorType::R180}, {0, 1, 8, 9}, {4, 5}},
        {ShapeTypeEnum::Tee,
         {ModuleConnectorType::R0, ModuleConnectorType::R90, ModuleConnectorType::R180},
         {1, 0, 2, 5, 8, 9},
         {3, 14, 6, 11, 12, 13, 7, 15, 4, 10}},
        {ShapeTypeEnum::Geyser,
         {ModuleConnectorType::R0, ModuleConnectorType::R180},
         {0, 1, 10, 11},
         {2, 6, 5, 9}},
    };
    for (const Case& c : cases) {
        WaterViewWorld world(kFrame);
        LonePiece piece = world.Make(c.type);
        // Starts at 1 because the first exit gets its water from FillThrough. The others must be
        // flowing before that call, since the fill picks its bands from the wet exits as it
        // starts.
        for (size_t i = 1; i < c.wet.size(); ++i)
            piece.Exit(c.wet[i])->WaterState = rivulet::game::WaterStateEnum::WaterTurnOn;
        world.FillThrough(piece, piece.Exit(c.wet.front()), true);
        // Guards front and back below, which must not be called on an empty list.
        ASSERT_FALSE(piece.surface->vertexGroups.empty());
        EXPECT_EQ(piece.surface->vertexGroups.front(), c.firstBand) << static_cast<int>(c.type);
        EXPECT_EQ(piece.surface->vertexGroups.back(), c.lastBand) << static_cast<int>(c.type);
    }
}

} // namespace
