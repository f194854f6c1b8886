// Waterfalls at fixed frame times: how the curtain rises, widens and fades in from the exit's
// water level, how it sinks and goes back to its pool, and how the pool hands the same
// curtains out again.

#include "game/water_view/WaterViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/ModuleConnector.h"
#include "game/scenes/WaterfallTemplate.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/Waterfall.h"
#include "game/water_view/WaterfallsPool.h"

#include <gtest/gtest.h>

namespace {

using rivulet::game::ModuleConnector;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::game::Waterfall;
using rivulet::game::WaterfallsPool;
using rivulet::testing::LonePiece;
using rivulet::testing::WaterViewWorld;

constexpr float kFrame = 1.0f / 60.0f;
// The curtain's full height above the lip: 0.05 - 0.016 = 0.034.
constexpr float kTop = 0.05f - 0.016f;
// The rise in one frame at 0.1 units per second: 0.1 / 60, about 0.00167.
constexpr float kStep = 0.1f * kFrame;

// Keeps the waterfall's pointer apart from the exit's own reference, so a test can still examine
// the curtain after the exit has let go of it. The accessors follow that pointer unchecked and
// need it to be non-null.
struct Spill {
    LonePiece piece;
    ModuleConnector* exit;
    Waterfall* waterfall = nullptr;

    rivulet::engine::Transform& Curtain() const { return *waterfall->meshFilter->transform; }
    float Height() const { return Curtain().LocalPosition().y; }
    float Width() const { return Curtain().LocalScale().x; }
    float Alpha() const { return waterfall->mesh->Colors().front().w; }
    bool Shown() const {
        return waterfall->meshFilter->gameObject->GetComponent<rivulet::engine::MeshRenderer>()->IsEnabled();
    }
};

// A straight whose R180 exit stands at `level`, spilling there.
Spill SpillAt(WaterViewWorld& world, float level, glm::vec3 position = glm::vec3(0.0f)) {
    Spill spill{world.Make(ShapeTypeEnum::Straight, position), nullptr};
    spill.exit = spill.piece.Exit(ModuleConnectorType::R180);
    // Writes the water height straight into the surface vertex instead of running a fill. It has
    // to happen before StartWaterFall, which starts the curtain from this level. Level 0.32 gives
    // 0.016, the amount taken off in kTop, and level 1 gives 0.05.
    spill.piece.surface->vertices[9].y = level * 0.05f;
    spill.piece.filling->StartWaterFall(spill.exit);
    spill.waterfall = spill.exit->waterfall.get();
    return spill;
}

TEST(Waterfall, JustVisibleWaterRisesFromTheLipAndWidensToFull) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 0.32f);
    ASSERT_NE(spill.waterfall, nullptr);
    EXPECT_TRUE(spill.Shown());
    EXPECT_TRUE(spill.waterfall->particleSystem->IsPlaying());

    int frames = 0;
    float previous = -1.0f;
    // The limit of 100 frames ends the loop if the curtain never gets to the top; the duration
    // check below then fails instead of the test hanging.
    while (spill.Height() < kTop && frames < 100) {
        const float t = spill.Height() / kTop;
        // The first step is already taken when the waterfall starts, hence frames + 1. The minimum
        // caps the last step, since 0.034 is about 20.4 steps and not a whole number of them.
        EXPECT_NEAR(spill.Height(), std::min(static_cast<float>(frames + 1) * kStep, kTop), 1e-5f);
        // Width follows height linearly: half-way up it is 0.016 + 0.999 * 0.5 = 0.5155.
        EXPECT_NEAR(spill.Width(), 0.016f + (1.015f - 0.016f) * t, 1e-4f) << "from 0.016 wide at the lip";
        EXPECT_NEAR(spill.Alpha(), t, 1e-5f);
        EXPECT_GT(spill.Height(), previous);
        previous = spill.Height();
        world.test.Step();
        ++frames;
    }
    // 0.034 units at 0.1 per second take 0.34 s. The two frames of slack cover the step taken at
    // the start and the rounding to whole frames.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.34f, 2.0f * kFrame);
    EXPECT_NEAR(spill.Width(), 1.015f, 1e-5f);
    EXPECT_FLOAT_EQ(spill.Alpha(), 1.0f);
    world.test.Step(30);
    EXPECT_FLOAT_EQ(spill.Height(), kTop) << "it holds full until it is stopped";
}

TEST(Waterfall, FullExitShowsAFullCurtainAtOnce) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 1.0f);
    // No frame is stepped after the start, so the full height must be set by the start call
    // itself.
    EXPECT_FLOAT_EQ(spill.Height(), kTop);
    EXPECT_NEAR(spill.Width(), 1.015f, 1e-5f);
    EXPECT_FLOAT_EQ(spill.Alpha(), 1.0f);
}

TEST(Waterfall, StoppedFullWaterfallSinksThenGoesBackToItsPool) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 1.0f);
    // Copied before the stop, to compare with the curtain's position once it is back in the pool.
    const glm::vec3 restPosition = spill.waterfall->initialPos;
    spill.piece.filling->StopWaterFall(spill.exit);
    EXPECT_FALSE(spill.waterfall->particleSystem->IsEmitting());

    int frames = 0;
    // The exit's reference turns null on release, which is what ends this loop.
    while (spill.exit->waterfall && frames < 100) {
        world.test.Step();
        ++frames;
    }
    // 0.18 s is 10.8 frames, so with the slack 9 to 12 frames pass.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.18f, 2.0f * kFrame);
    WaterfallsPool* pool = WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(spill.waterfall->transform->Parent(), pool->transform);
    ASSERT_EQ(pool->availableWaterfalls.size(), 1u);
    EXPECT_EQ(pool->availableWaterfalls.front().get(), spill.waterfall);
    EXPECT_FALSE(spill.Shown());
    EXPECT_EQ(spill.Curtain().LocalPosition(), restPosition);
}

TEST(Waterfall, StoppingAtALowExitLevelReleasesInTheNextFrame) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 0.64f);
    // 40 frames are about 0.67 s, well beyond the 0.34 s of a whole rise, so the curtain has
    // settled before the stop.
    world.test.Step(40);
    spill.piece.filling->StopWaterFall(spill.exit);
    world.test.Step();
    EXPECT_EQ(spill.exit->waterfall.get(), nullptr);
}

TEST(Waterfall, InstantStopHidesCurtainAndSprayInTheSameFrame) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 1.0f);
    world.test.Step(10);
    // Without live particles here, the zero count after the stop would prove nothing.
    ASSERT_GT(spill.waterfall->particleSystem->ParticleCount(), 0);
    // No frame is stepped between this call and the checks, so the call itself must hide the
    // curtain, clear the spray and release the exit.
    spill.piece.filling->StopWaterFallInstantly(spill.exit);
    EXPECT_FALSE(spill.Shown());
    EXPECT_FALSE(spill.waterfall->particleSystem->IsPlaying());
    EXPECT_EQ(spill.waterfall->particleSystem->ParticleCount(), 0);
    EXPECT_EQ(spill.exit->waterfall.get(), nullptr);
}

TEST(Waterfall, PoolHandsOutTheSameCurtainsAgainAndOnlyGrowsWhenAllAreInUse) {
    WaterViewWorld world(kFrame);
    std::vector<Spill> spills;
    for (int i = 0; i < 3; ++i)
        spills.push_back(SpillAt(world, 1.0f, {2.0f * static_cast<float>(i), 0.0f, 0.0f}));
    WaterfallsPool* pool = WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->MadeCount(), 3);
    for (Spill& spill : spills)
        spill.piece.filling->StopWaterFall(spill.exit);
    // Half a second outlasts the 0.18 s sink, so all three curtains are back before they are
    // counted.
    world.test.StepSeconds(0.5f);
    EXPECT_EQ(pool->availableWaterfalls.size(), 3u);

    std::set<Waterfall*> before;
    for (const Spill& spill : spills)
        before.insert(spill.waterfall);
    // Only two of the three exits spill again, which leaves exactly one curtain waiting in the
    // pool. The set is compared by address, as the pool may hand them out in another order.
    for (int i = 0; i < 2; ++i) {
        spills[static_cast<size_t>(i)].piece.filling->StartWaterFall(spills[static_cast<size_t>(i)].exit);
        EXPECT_TRUE(before.contains(spills[static_cast<size_t>(i)].exit->waterfall.get()));
    }
    EXPECT_EQ(pool->MadeCount(), 3) << "no new waterfall was made";
    EXPECT_EQ(pool->availableWaterfalls.size(), 1u);
}

TEST(Waterfall, AGonePoolIsMadeAgainAndAHandPlacedWaterfallIsDestroyedOnRelease) {
    WaterViewWorld world(kFrame);
    Spill spill = SpillAt(world, 1.0f);
    WaterfallsPool* first = WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName);
    spill.piece.filling->StopWaterFallInstantly(spill.exit);
    // The exit has released its waterfall by now. The pointer first dangles after this line, so
    // the later checks look the pool up by name.
    rivulet::engine::DestroyImmediate(first->gameObject);
    ASSERT_EQ(WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName), nullptr);

    Spill again = SpillAt(world, 1.0f, {2.0f, 0.0f, 0.0f});
    ASSERT_NE(again.waterfall, nullptr);
    ASSERT_NE(WaterfallsPool::FindPool(rivulet::game::WaterfallTemplate::kName), nullptr);

    // Instantiated straight from the template and not through a pool, so it has no pool to return
    // to.
    rivulet::engine::GameObject* loose =
        rivulet::engine::Instantiate(rivulet::game::WaterfallTemplate::Get());
    loose->GetComponent<Waterfall>()->ReturnToPool();
    // Gives the destruction a frame to take effect before the count. The one waterfall then left
    // is the second spill's.
    world.test.Step();
    EXPECT_TRUE(rivulet::engine::World::Current().FindObjectsOfType<Waterfall>(true).size() == 1u)
        << "only the pooled waterfall is left";
}

} // namespace
