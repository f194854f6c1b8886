// Water on real pieces: from the source along a channel to the outlet, spilling at open ends,
// the neighbour-level rule, the cut when a joined piece turns, water let into a turned piece,
// and draining everything.

#include "game/water/WaterKit.h"

#include "engine/core/GameObject.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/core/Style.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMeshAnim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rivulet::game::LinkTypeEnum;
using rivulet::game::ModuleConnector;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::game::WaterStateEnum;
using rivulet::puzzle::Side;
using rivulet::testing::BlankLevel;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;
using rivulet::testing::WaterScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Source, A, B, C and an outlet in one row along +x.
struct LineScene : WaterScene {
    // A straight opens to +z and -z until turned; one quarter brings those ends to +x and -x, and
    // three quarters to -x and +x, so both ends of the row lie along the channel too. The source
    // and outlet sit at x = -1 and x = 3, just outside the three board cells.
    LineScene() {
        auto level = BlankLevel(3, 1);
        Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
        Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
        Put(level, 1, 0, ShapeTypeEnum::Straight, bQuarter);
        Put(level, 2, 0, ShapeTypeEnum::Straight, 1);
        Put(level, 3, 0, ShapeTypeEnum::Straight, 3, LinkTypeEnum::Out);
        source = EntryAt(level, -1, 0);
        a = EntryAt(level, 0, 0);
        b = EntryAt(level, 1, 0);
        c = EntryAt(level, 2, 0);
        outlet = EntryAt(level, 3, 0);
        Load(level);
    }
    explicit LineScene(int quarterOfB) : bQuarter(quarterOfB) {}

    // Tells filling from draining: "WaterIn" after a fill has been started on the piece,
    // "WaterOut" after a drain.
    std::string LastAnim(int entry) const { return SurfaceAt(entry)->eventsHandler->lastAnim; }
    void WaitForTurn(int entry) {
        test.RunUntil([&] { return !PieceAt(entry)->rotating; }, 600);
    }

    int bQuarter = 1;
    int source = 0, a = 0, b = 0, c = 0, outlet = 0;
};

// Asks for WaterTurnOn at both ends of a straight, the source's outer end included. A spilling end
// holds water as well but is in WaterFall, so it fails here.
void ExpectAllFlowing(const WaterScene& scene, std::initializer_list<int> entries) {
    for (const int entry : entries)
        for (const ModuleConnector* exit : scene.ExitsAt(entry))
            EXPECT_EQ(exit->WaterState, WaterStateEnum::WaterTurnOn)
                << "entry " << entry << ", exit " << exit->Name();
}

TEST(WaterFlow, TheWaterRunsFromTheSourceAlongTheChannelToTheOutlet) {
    LineScene scene;
    scene.StartWater();
    EXPECT_TRUE(scene.session->gameRunning()) << "the sky-clear opens play";
    ASSERT_NE(scene.network->zeroConnector.get(), nullptr);
    EXPECT_EQ(scene.network->zeroConnector.get(), scene.ExitFacing(scene.source, Side::MinusX))
        << "the outer end";
    // Read before any frame has run, so the first fill is already counted when the start returns.
    EXPECT_EQ(scene.network->waterAnimsCounter, 1) << "the source piece is filling";

    ASSERT_TRUE(scene.Settle());
    // No "fall on" may come before the outlet is found: a joined end passes its water on without
    // spilling for a moment first.
    EXPECT_THAT(scene.events, ElementsAre("exit found"));
    ExpectAllFlowing(scene, {scene.source, scene.a, scene.b, scene.c, scene.outlet});
    EXPECT_EQ(scene.network->waterAnimsCounter, 0) << "every fill has ended";
    for (const int entry : {scene.source, scene.a, scene.b, scene.c, scene.outlet})
        for (const ModuleConnector* exit : scene.ExitsAt(entry))
            EXPECT_FALSE(exit->waterfall) << "entry " << entry;
    // The valve is the exit through which water entered the piece, here the end nearer the source.
    // A later drain starts from it, so a valve on the wrong end would empty the piece from the
    // wrong side.
    EXPECT_TRUE(scene.ExitFacing(scene.a, Side::MinusX)->IsValve());
    EXPECT_TRUE(scene.ExitFacing(scene.outlet, Side::MinusX)->IsValve());
}

TEST(WaterFlow, AnOpenEndSpillsOnceHoweverLongTheSurfaceReportsIt) {
    WaterScene scene;
    auto level = BlankLevel(1, 1);
    Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In); // the inner end faces an empty cell
    const int source = EntryAt(level, -1, 0);
    scene.Load(level);
    scene.StartWater();
    // A fixed 400 steps rather than Settle, which would return after 40 quiet frames and leave
    // less time for a repeated report to raise a second "fall on".
    scene.test.Step(400);
    EXPECT_THAT(scene.events, ElementsAre("fall on"));
    const ModuleConnector* inner = scene.ExitFacing(source, Side::PlusX);
    EXPECT_EQ(inner->WaterState, WaterStateEnum::WaterFall);
    EXPECT_TRUE(inner->waterfall) << "a waterfall shows there";
}

// Calls the network's handler by hand on two joined pieces, with no source and no water started,
// so that the levels on both sides of the joint are exactly known.
TEST(WaterFlow, WaterPassesOnOnlyWhereTheNeighbourHoldsLess) {
    WaterScene scene;
    auto level = BlankLevel(2, 1);
    Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
    Put(level, 1, 0, ShapeTypeEnum::Straight, 1);
    const int left = EntryAt(level, 0, 0);
    const int right = EntryAt(level, 1, 0);
    scene.Load(level);
    ModuleConnector* joint = scene.ExitFacing(left, Side::PlusX);
    ModuleConnector* neighbour = scene.ExitFacing(right, Side::MinusX);
    rivulet::game::WaterMeshAnim* surface = scene.SurfaceAt(right);
    // The surface keeps its vertices and levels by the exit's own side index, not by the board
    // side, so the lookup goes through SideIndex(). The first vertex on that edge stands for the
    // whole edge.
    const int entryVertex = surface->vertexPerConnector[static_cast<std::size_t>(neighbour->SideIndex())][0];

    // A neighbour already standing at 0.4 there takes nothing.
    surface->waterLevelPerConnector[static_cast<std::size_t>(neighbour->SideIndex())] = 0.4f;
    // Equal levels count as full: 0.4 against 0.4 passes nothing on, and no waterfall starts
    // either. The joint itself is still marked as flowing.
    scene.network->OnConnectorFilled(joint, 0.4f);
    EXPECT_EQ(joint->WaterState, WaterStateEnum::WaterTurnOn);
    EXPECT_EQ(neighbour->WaterState, WaterStateEnum::WaterTurnOff);
    EXPECT_FALSE(neighbour->IsValve());
    EXPECT_EQ(scene.network->waterAnimsCounter, 0);
    EXPECT_THAT(scene.events, IsEmpty());

    // A dry one fills from the joint, at once (water passed on moves in its first frame).
    joint->WaterState = WaterStateEnum::WaterTurnOff;
    surface->waterLevelPerConnector.fill(0.0f);
    scene.network->OnConnectorFilled(joint, 0.4f);
    EXPECT_EQ(neighbour->WaterState, WaterStateEnum::WaterTurnOn);
    EXPECT_TRUE(neighbour->IsValve());
    EXPECT_EQ(scene.network->waterAnimsCounter, 1);
    EXPECT_EQ(surface->eventsHandler->lastAnim, "WaterIn");
    EXPECT_GT(surface->vertices[static_cast<std::size_t>(entryVertex)].y, 0.0f)
        << "slow fills move in their first step";
    EXPECT_TRUE(scene.network->FindSimilarConnector(neighbour, scene.network->path()));
    EXPECT_THAT(scene.events, IsEmpty());
}

// Follows one joined piece through two quarter turns: the first breaks the channel and drains what
// lies beyond it, the second closes it and lets the water run on.
TEST(WaterFlow, TurningAJoinedPieceCutsTheWaterBehindIt) {
    LineScene scene;
    scene.StartWater();
    ASSERT_TRUE(scene.Settle());
    // Drops the "exit found" of the first run, so the lists below hold just what the turn causes.
    scene.events.clear();

    // The cut happens inside this call. The checks that follow run before any step, so states,
    // valves and events must already be right when the turn starts, not when it ends.
    scene.PieceAt(scene.b)->StartRotating();
    // A's end towards B spills; C's end towards B spills and is switched off at once, C drains
    // from it; B drains from its valve; the outlet loses its water.
    EXPECT_THAT(scene.events, ElementsAre("fall on", "fall on", "fall off", "exit lost"));
    const ModuleConnector* aEnd = scene.ExitFacing(scene.a, Side::PlusX);
    EXPECT_EQ(aEnd->WaterState, WaterStateEnum::WaterFall);
    EXPECT_TRUE(aEnd->waterfall);
    EXPECT_EQ(scene.LastAnim(scene.a), "WaterIn") << "A keeps its water";
    for (const int entry : {scene.b, scene.c, scene.outlet}) {
        EXPECT_EQ(scene.LastAnim(entry), "WaterOut") << "entry " << entry << " drains";
        for (const ModuleConnector* exit : scene.ExitsAt(entry)) {
            EXPECT_EQ(exit->WaterState, WaterStateEnum::WaterTurnOff) << "entry " << entry;
            EXPECT_FALSE(exit->IsValve()) << "entry " << entry;
        }
    }
    for (const ModuleConnector* exit : scene.ExitsAt(scene.b))
        EXPECT_TRUE(exit->InRotating);

    // A quarter turn leaves B across the channel: A goes on spilling.
    scene.WaitForTurn(scene.b);
    ASSERT_TRUE(scene.Settle());
    // The same four events as at the start of the turn: finishing across the channel joins
    // nothing, so no "connected" is added.
    EXPECT_THAT(scene.events, ElementsAre("fall on", "fall on", "fall off", "exit lost"));
    EXPECT_EQ(scene.network->waterAnimsCounter, 0) << "fills replaced by drains are no longer counted";

    // The next quarter turn joins B to the spill again, and the water runs on to the outlet.
    scene.events.clear();
    scene.PieceAt(scene.b)->StartRotating();
    scene.WaitForTurn(scene.b);
    // Read as soon as the turn ends. The spill at A stops before the join is announced, and "exit
    // found" is still absent because the water has yet to cross B and C.
    EXPECT_THAT(scene.events, ElementsAre("fall off", "connected"));
    EXPECT_EQ(aEnd->WaterState, WaterStateEnum::WaterTurnOn);
    // After a half turn in total, the exit facing -x is the one that faced +x at first. ExitFacing
    // searches by position, so it finds the new one, and that is where the water now enters.
    EXPECT_TRUE(scene.ExitFacing(scene.b, Side::MinusX)->IsValve());
    ASSERT_TRUE(scene.Settle());
    EXPECT_THAT(scene.events, ElementsAre("fall off", "connected", "exit found"));
    ExpectAllFlowing(scene, {scene.source, scene.a, scene.b, scene.c, scene.outlet});
    EXPECT_EQ(scene.network->waterAnimsCounter, 0);
}

// Covers water that arrives while the next piece is moving. It must spill at A rather than enter
// B, and that spill must last until B comes to rest along the channel.
TEST(WaterFlow, WaterReachingATurningNeighbourSpillsUntilTheTurnEnds) {
    LineScene scene;
    // Slows the turn to three seconds so that the water has time to cross the source and A before
    // B stops. The assertion on rotating below fails the test if that timing no longer holds.
    rivulet::game::Style::Instance()->style.rotationDuration = 3.0f;
    scene.StartWater();
    scene.PieceAt(scene.b)->StartRotating();
    EXPECT_THAT(scene.events, IsEmpty()) << "B held no water yet";
    scene.test.RunUntil([&] { return !scene.events.empty(); }, 600);
    EXPECT_THAT(scene.events, ElementsAre("fall on"));
    ASSERT_TRUE(scene.PieceAt(scene.b)->rotating) << "the water must arrive during the turn";

    // The first quarter ends with B across the channel and the spill goes on; the second lines it
    // up. That is why the log has a single "fall on" and a single "fall off" over two turns.
    scene.WaitForTurn(scene.b); // a half turn of a straight meets A again
    scene.PieceAt(scene.b)->StartRotating();
    scene.WaitForTurn(scene.b);
    EXPECT_THAT(scene.events, ElementsAre("fall on", "fall off", "connected"));
    ASSERT_TRUE(scene.Settle());
    EXPECT_EQ(scene.Count("exit found"), 1);
}

// One quarter turn leaves A across the channel, where it meets neither the source's end nor B's.
// The turn is reported as finished, but nothing is announced as connected.
TEST(WaterFlow, ATurnedPieceThatMeetsNoSpillOnlyFinishes) {
    LineScene scene;
    scene.StartWater();
    ASSERT_TRUE(scene.Settle());
    std::vector<std::string> finished;
    scene.network->FinishRotateEvent.Subscribe(
        [&](rivulet::game::Shape*, rivulet::game::RotationType) { finished.push_back("finish"); });
    scene.events.clear();
    // Turning the piece next to the source and back: the second turn rejoins the source's spill.
    scene.PieceAt(scene.a)->StartRotating();
    scene.WaitForTurn(scene.a);
    EXPECT_THAT(finished, ElementsAre("finish"));
    // Counts one kind of event instead of matching the list, since cutting the channel raises
    // spill events of its own.
    EXPECT_EQ(scene.Count("connected"), 0);
}

// A tee opens to sides 0, 1 and 3; three quarters on, these become 3, 0 and 2, which are -x, +z
// and -z. The first meets the source and the other two spill, hence two events on and two off.
TEST(WaterFlow, DrainingEverythingStopsEveryWaterfallAndEmptiesTheSource) {
    WaterScene scene;
    auto level = BlankLevel(1, 3);
    Put(level, -1, 1, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
    Put(level, 0, 1, ShapeTypeEnum::Tee, 3); // open towards the source, +z and -z: two open ends
    const int source = EntryAt(level, -1, 1);
    const int tee = EntryAt(level, 0, 1);
    scene.Load(level);
    scene.StartWater();
    ASSERT_TRUE(scene.Settle());
    ASSERT_THAT(scene.events, ElementsAre("fall on", "fall on"));
    const std::size_t pathLength = scene.network->path().size();

    // States and events change within the call, so they are checked before any step. The waterfall
    // objects take longer to leave their exits, which is why those are checked after 120 more.
    scene.network->DrainAllWater();
    EXPECT_THAT(scene.events, ElementsAre("fall on", "fall on", "fall off", "fall off"));
    EXPECT_EQ(scene.SurfaceAt(source)->eventsHandler->lastAnim, "WaterOut") << "drained from the source exit";
    EXPECT_EQ(scene.SurfaceAt(tee)->eventsHandler->lastAnim, "WaterOut") << "drained from its valve";
    EXPECT_TRUE(scene.Wet().empty());
    EXPECT_EQ(scene.network->path().size(), pathLength) << "the path stays until the water starts again";

    scene.test.Step(120);
    for (const int entry : {source, tee})
        for (const ModuleConnector* exit : scene.ExitsAt(entry))
            EXPECT_FALSE(exit->waterfall) << "back in the pool";
}

// The turned tee feeds both sides of the board at once. Quarters 2 and 0 lay the two outlets along
// z, facing it. Reaching one outlet must not stop the water or hide the other, so the event comes
// twice.
TEST(WaterFlow, EveryOutletReachedCounts) {
    WaterScene scene;
    auto level = BlankLevel(1, 1);
    Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
    Put(level, 0, 0, ShapeTypeEnum::Tee, 3);
    Put(level, 0, 1, ShapeTypeEnum::Straight, 2, LinkTypeEnum::Out);
    Put(level, 0, -1, ShapeTypeEnum::Straight, 0, LinkTypeEnum::Out);
    scene.Load(level);
    scene.StartWater();
    ASSERT_TRUE(scene.Settle());
    EXPECT_THAT(scene.events, ElementsAre("exit found", "exit found"));
}

} // namespace
