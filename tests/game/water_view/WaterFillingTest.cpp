// The filling driver and the fill counter: each surface counts once while its water rises,
// replaced fills are uncounted at the replacement, a drain hides what it emptied, and the
// driver's waterfalls are taken once and reused while they run down.

#include "game/water_view/WaterViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/board/ModuleConnector.h"
#include "game/scenes/WaterfallTemplate.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/Waterfall.h"
#include "game/water_view/WaterfallsPool.h"

#include <gtest/gtest.h>

namespace {

using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::game::WaterStateEnum;
using rivulet::testing::LonePiece;
using rivulet::testing::WaterViewWorld;

TEST(WaterFilling, CounterCountsEachRisingSurfaceOnceAndReturnsToZero) {
    WaterViewWorld world;
    LonePiece a = world.Make(ShapeTypeEnum::Straight, {0, 0, 0});
    LonePiece b = world.Make(ShapeTypeEnum::Corner, {3, 0, 0});
    // Held by reference, so each check reads the live count. Through the test it goes 2, still 2
    // after a fill replaces a fill, 1 after the drain, 0 when the last fill ends, and 1 for the
    // new fill.
    int& counter = world.network->waterAnimsCounter;

    world.FillThrough(a, a.Exit(ModuleConnectorType::R0), true);
    world.FillThrough(b, b.Exit(ModuleConnectorType::R90), true);
    EXPECT_EQ(counter, 2);
    world.test.Step(5);

    // A fill replaced by a fill: still one for that piece.
    world.FillThrough(a, a.Exit(ModuleConnectorType::R180), true);
    EXPECT_EQ(counter, 2);
    // A fill replaced by a drain: down by one now, and not again when the drain ends.
    b.filling->DrainFromConnector(b.Exit(ModuleConnectorType::R90), true);
    EXPECT_EQ(counter, 1);
    // The corner had been rising for just five frames, so there is little water to drain and 0.3
    // seconds is enough for the drain to end.
    world.test.StepSeconds(0.3f);
    EXPECT_FALSE(b.SurfaceShown()) << "a drain that ends hides the surface";
    EXPECT_EQ(counter, 1);

    // A slow fill of a straight takes about one second, so this wait covers the rest of the
    // replacement fill in the first piece.
    world.test.StepSeconds(1.5f);
    EXPECT_EQ(counter, 0) << "every fill has ended or been replaced";

    // The next fill shows the drained surface again as it starts.
    world.FillThrough(b, b.Exit(ModuleConnectorType::R180), true);
    // The drain above hid this surface. Without showing it again at the start of a fill, the water
    // would rise unseen.
    EXPECT_TRUE(b.SurfaceShown());
    EXPECT_EQ(counter, 1);
}

TEST(WaterFilling, FilledConnectorsAreTheFlowingExitsInSlotOrder) {
    WaterViewWorld world;
    LonePiece tee = world.Make(ShapeTypeEnum::Tee);
    // The states are set from the last slot to the first, so a list kept in the order of the
    // changes would fail. The R90 exit is spilling, not passing water on, and must be left out,
    // which gives R0 and R180 and a count of 2.
    tee.Exit(ModuleConnectorType::R180)->WaterState = WaterStateEnum::WaterTurnOn;
    tee.Exit(ModuleConnectorType::R90)->WaterState = WaterStateEnum::WaterFall;
    tee.Exit(ModuleConnectorType::R0)->WaterState = WaterStateEnum::WaterTurnOn;
    const std::vector<rivulet::game::ModuleConnector*> expected{tee.Exit(ModuleConnectorType::R0),
                                                                tee.Exit(ModuleConnectorType::R180)};
    EXPECT_EQ(tee.filling->GetFilledConnectors(), expected);
    EXPECT_EQ(tee.filling->GetFilledConnectorsCount(), 2);
}

TEST(WaterFilling, PieceWithAnAnimatorMovesNoSurfaceButItsExitsStillChange) {
    WaterViewWorld world;
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    rivulet::engine::GameObject::Create("clip", straight.root->transform.GetChild(0))
        ->AddComponent<rivulet::engine::Animator>();
    // The animator is created after the piece was built, so the driver is given it by hand. With
    // one set, the driver must leave the surface mesh to it.
    straight.filling->animator = straight.root->GetComponentInChildren<rivulet::engine::Animator>();

    world.FillThrough(straight, straight.Exit(ModuleConnectorType::R0), true);
    world.test.Step(10);
    for (float h : straight.MeshHeights())
        EXPECT_EQ(h, 0.0f);
    // No surface rises here, so nothing may be counted: no surface fill would ever end and take
    // the count down again.
    EXPECT_EQ(world.network->waterAnimsCounter, 0);
    straight.filling->DrainFromConnector(straight.Exit(ModuleConnectorType::R0), true);
    EXPECT_EQ(straight.Exit(ModuleConnectorType::R0)->WaterState, WaterStateEnum::WaterTurnOff);
}

TEST(WaterFilling, FillAndDrainOfSlotZeroNeedAnExitThere) {
    WaterViewWorld world;
    // A corner's surface has no R0 edge (its exits are R90 and R180).
    LonePiece corner = world.Make(ShapeTypeEnum::Corner);
    // The capture has to be in place before Fill and Drain, because the missing exit is reported
    // through the log.
    rivulet::engine::LogCapture log;
    corner.filling->Fill();
    corner.filling->Drain();
    EXPECT_TRUE(log.Contains("no exit in direction R0"));
    // The refused fill must not touch the counter; a count added without a running fill would
    // never come back to zero.
    EXPECT_EQ(world.network->waterAnimsCounter, 0);

    LonePiece straight = world.Make(ShapeTypeEnum::Straight, {2, 0, 0});
    straight.filling->Fill();
    EXPECT_EQ(world.network->waterAnimsCounter, 1) << "the scenery fills its pieces this way";
}

TEST(WaterFilling, SpillingAgainWhileRunningDownReusesTheSameWaterfall) {
    WaterViewWorld world;
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    rivulet::game::ModuleConnector* exit = straight.Exit(ModuleConnectorType::R180);
    straight.surface->SetFilled();

    straight.filling->StartWaterFall(exit);
    // A plain pointer kept to compare identity later: the exit must still hold this same waterfall
    // after it is stopped and started again.
    rivulet::game::Waterfall* first = exit->waterfall.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform->Parent(), exit->transform);
    // The waterfall hangs under the exit with no offset of its own, so it stands at the exit's
    // place and moves with the piece.
    EXPECT_EQ(first->transform->LocalPosition(), glm::vec3(0.0f));
    world.test.Step(3);

    // Stopping begins the run-down but does not release the waterfall yet. Two frames later the
    // exit still holds it, and the new spill takes it over.
    straight.filling->StopWaterFall(exit);
    world.test.Step(2);
    ASSERT_EQ(exit->waterfall.get(), first) << "still running down";
    straight.filling->StartWaterFall(exit);
    EXPECT_EQ(exit->waterfall.get(), first);
    const auto* pool = rivulet::game::WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName);
    ASSERT_NE(pool, nullptr);
    // The pool counts the waterfalls it has made, so 1 shows that the restart made no second one.
    EXPECT_EQ(pool->MadeCount(), 1) << "no second waterfall was taken";
}

TEST(WaterFilling, StoppingAnExitThatHoldsNoWaterfallDoesNothing) {
    WaterViewWorld world;
    LonePiece straight = world.Make(ShapeTypeEnum::Straight);
    rivulet::game::ModuleConnector* exit = straight.Exit(ModuleConnectorType::R0);
    straight.filling->StopWaterFall(exit);
    // Both ways of stopping must accept an exit without a waterfall.
    straight.filling->StopWaterFallInstantly(exit);
    EXPECT_EQ(exit->waterfall.get(), nullptr);
    // The pool is looked up, not created, by FindPool, and null means none has been set up. This
    // also requires that a pool from an earlier test does not outlive its world.
    EXPECT_EQ(rivulet::game::WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName), nullptr)
        << "no waterfall was taken to be stopped";
}

} // namespace
