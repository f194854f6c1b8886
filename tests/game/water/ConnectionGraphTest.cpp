// The graph the water runs on: partners by position, groups by piece, the board's tee, and the
// position index answering exactly what a scan of the list would.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/puzzle/Generator.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

#include <gtest/gtest.h>

namespace {

using rivulet::engine::GameObject;
using rivulet::engine::Ref;
using rivulet::game::ConnectionManager;
using rivulet::game::LinkTypeEnum;
using rivulet::game::ModuleConnector;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::testing::BlankLevel;
using rivulet::testing::BoardScene;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;
using rivulet::testing::TestWorld;

// Checks how exits of neighbouring pieces find each other, first with loose exits placed by hand
// and then on whole boards. Two exits are partners when they stand close together on the ground,
// and the network searches its lists for such partners, groups exits by piece and notes whether
// the board has a tee. Loading a level fills the lists of exits, groups and pieces, and the path
// stays empty until one is searched for. The last test compares the network's lookups with a plain
// scan of the same lists while pieces stand, turn and come to rest.
ModuleConnector* ExitAt(glm::vec3 position) {
    GameObject* object = GameObject::Create("Exit");
    object->transform.SetPosition(position);
    return object->AddComponent<ModuleConnector>();
}

TEST(ConnectionGraph, PartnersStandWithinAThirdOfAUnitOnTheGround) {
    TestWorld test;
    ModuleConnector* here = ExitAt({1.0f, 0.0f, 2.0f});
    struct Case {
        glm::vec3 there;
        bool partners;
    };
    // Height is ignored and the distance is measured in a straight line: 0.2 along both axes is
    // about 0.283 apart and joins, while 0.23 along both is about 0.325 and does not, although
    // each offset alone would pass. The limit lies between 0.30 and 0.32.
    const Case cases[] = {
        {{1.30f, 0.0f, 2.0f}, true},   {{1.0f, 0.0f, 1.70f}, true}, {{1.32f, 0.0f, 2.0f}, false},
        {{1.0f, 0.0f, 2.32f}, false},  {{1.0f, 5.0f, 2.0f}, true},  {{1.2f, -3.0f, 2.2f}, true},
        {{1.23f, 0.0f, 2.23f}, false},
    };
    for (const Case& c : cases) {
        ModuleConnector* there = ExitAt(c.there);
        EXPECT_EQ(ConnectionManager::CompareTwoConnectors(here, there), c.partners)
            << "(" << c.there.x << ", " << c.there.y << ", " << c.there.z << ")";
        // The answer must not depend on which exit is asked first.
        EXPECT_EQ(ConnectionManager::CompareTwoConnectors(there, here), c.partners);
    }
    EXPECT_FALSE(ConnectionManager::CompareTwoConnectors(here, here)) << "an exit is never its own partner";
}

TEST(ConnectionGraph, TheFirstPartnerInListOrderIsTheOneFound) {
    TestWorld test;
    GameObject* holder = GameObject::Create("Network");
    auto* network = holder->AddComponent<ConnectionManager>();
    ModuleConnector* here = ExitAt({0.0f, 0.0f, 0.0f});
    ModuleConnector* far = ExitAt({3.0f, 0.0f, 0.0f});
    ModuleConnector* near1 = ExitAt({0.1f, 0.0f, 0.0f});
    ModuleConnector* near2 = ExitAt({0.0f, 0.0f, 0.05f});
    // Going down the list, far is 3 units off and here is the exit itself, so near2 is the first
    // that fits; near1 would fit too but comes later.
    const ConnectionManager::ExitList list = {far, here, near2, near1};
    EXPECT_EQ(network->FindTheSameConnector(here, list), near2);
    EXPECT_EQ(network->FindTheSameConnector(far, list), nullptr);
    // This one asks whether the exit itself is in the list. The next list holds near1, a partner
    // of here, but not here, so the answer is no.
    EXPECT_TRUE(network->FindSimilarConnector(near1, list));
    EXPECT_FALSE(network->FindSimilarConnector(here, {far, near1}));
}

struct GraphScene : BoardScene {
    GraphScene() {
        // A piece with one exit, for the screw's cells.
        auto pieces = std::vector<rivulet::engine::ObjectTemplate>{
            rivulet::testing::DryPiece({"Capped screw", ShapeTypeEnum::Screw, {ModuleConnectorType::R0}})};
        // Adds the kit's piece for each shape type numbered 1 to 6.
        for (int type = 1; type <= 6; ++type)
            pieces.push_back(rivulet::testing::DryPiece(static_cast<ShapeTypeEnum>(type)));
        // Load builds the board from this template, so it must be set before a level is loaded.
        board->cellTemplate = rivulet::testing::CellTemplate(pieces, "Graph cell");
    }
};

TEST(ConnectionGraph, ExitsComePieceByPieceAndFormOneGroupPerPiece) {
    GraphScene scene;
    auto level = BlankLevel(3, 2);
    Put(level, 0, 0, ShapeTypeEnum::Tee, 1);
    Put(level, 0, 1, ShapeTypeEnum::Screw);
    Put(level, 2, 1, ShapeTypeEnum::Corner, 2);
    scene.Load(level);
    ConnectionManager& network = *scene.network;

    const auto tee = scene.ExitsAt(EntryAt(level, 0, 0));
    const auto screw = scene.ExitsAt(EntryAt(level, 0, 1));
    const auto corner = scene.ExitsAt(EntryAt(level, 2, 1));
    // Three exits for the tee, one for the screw and two for the corner.
    ASSERT_EQ(network.modules().size(), 6u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(network.modules()[k].get(), tee[k]) << "the first cell's piece first";
    // The tee fills places 0 to 2, so the screw's exit is at 3 and the corner's start at 4.
    EXPECT_EQ(network.modules()[3].get(), screw[0]);
    EXPECT_EQ(network.modules()[4].get(), corner[0]);

    ASSERT_EQ(network.groupsList().size(), 2u) << "a piece with one exit has no group";
    EXPECT_EQ(network.FindGroupWith(screw[0]), nullptr);
    const auto* teeGroup = network.FindGroupWith(tee[2]);
    ASSERT_NE(teeGroup, nullptr);
    ASSERT_EQ(teeGroup->size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ((*teeGroup)[k].get(), tee[k]);
    // Compares addresses: the group found is the very element in the list. The corner's is second
    // because the screw adds none.
    EXPECT_EQ(network.FindGroupWith(corner[1]), &network.groupsList()[1]);
    EXPECT_EQ(network.shapeList().size(), 3u);
    // With an empty path there is no height to report, and -1 stands for that.
    EXPECT_EQ(network.GetYAtSameConnector(tee[0]), -1.0f) << "nothing is on the path yet";
}

TEST(ConnectionGraph, OneTeeAmongTwentyPiecesMarksTheBoard) {
    for (const bool withTee : {true, false}) {
        BoardScene scene;
        auto level = BlankLevel(5, 4);
        for (int x = 0; x < 5; ++x)
            for (int z = 0; z < 4; ++z)
                Put(level, x, z, (x + z) % 2 ? ShapeTypeEnum::Corner : ShapeTypeEnum::Straight);
        // x + z is 5 here, so the tee takes the place of a corner and the count stays at 20.
        if (withTee) Put(level, 3, 2, ShapeTypeEnum::Tee);
        scene.Load(level);
        EXPECT_EQ(scene.network->shapeList().size(), 20u);
        EXPECT_EQ(scene.network->HasTeeArcway(), withTee);
    }
}

// ---- the index against a scan ----

ModuleConnector* Scan(const ModuleConnector* exit, const ConnectionManager::ExitList& list) {
    // The plain answer the index is held to: the first partner in list order. An exit is not its
    // own partner, so it may be in the list it is looked up in.
    for (const Ref<ModuleConnector>& element : list)
        if (ConnectionManager::CompareTwoConnectors(element.get(), exit)) return element.get();
    return nullptr;
}

void ExpectLookupsMatchScans(const ConnectionManager& network, std::uint64_t seed, const char* when) {
    // The scans walk copies, while the lookups are given the network's own lists. An assertion
    // that fails below ends this helper alone, and the caller goes on to its next check.
    const ConnectionManager::ExitList modules = network.modules();
    const ConnectionManager::ExitList path = network.path();
    for (const Ref<ModuleConnector>& exit : modules) {
        ASSERT_EQ(network.FindTheSameConnector(exit.get(), network.modules()), Scan(exit.get(), modules))
            << "seed " << seed << ", " << when << ": partner on the board of " << exit->Name();
        ASSERT_EQ(network.FindTheSameConnector(exit.get(), network.path()), Scan(exit.get(), path))
            << "seed " << seed << ", " << when << ": partner on the path of " << exit->Name();
        // Membership is compared by identity, not by position.
        ASSERT_EQ(network.FindSimilarConnector(exit.get(), network.path()),
                  std::find(path.begin(), path.end(), exit) != path.end())
            << "seed " << seed << ", " << when;
    }
}

TEST(ConnectionGraph, IndexedLookupsAnswerAsAScanWouldOnRandomBoards) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        rivulet::puzzle::GeneratorOptions options;
        // Columns run from 2 to 6 and rows from 2 to 5, so 40 seeds meet each size twice. Seed 7
        // gives 4 columns, 3 rows, a planted path and a fill of 0.6 + 0.3 = 0.9.
        options.cols = 2 + static_cast<int>(seed % 5);
        options.rows = 2 + static_cast<int>((seed / 5) % 4);
        options.plantPath = seed % 3 != 0;
        options.fillRatio = 0.6 + 0.1 * static_cast<double>(seed % 4);
        options.fixedRatio = 0.2;
        const auto generated = rivulet::puzzle::GenerateBoard(options, seed);
        BoardScene scene;
        ASSERT_TRUE(scene.Load(rivulet::testing::RecordOf(generated.board))) << "seed " << seed;
        ConnectionManager& network = *scene.network;
        ExpectLookupsMatchScans(network, seed, "as built");

        // A path of everything joined to the first piece, then lookups while pieces turn.
        if (!network.modules().empty()) network.FindPathFrom(network.modules().front().get());
        ExpectLookupsMatchScans(network, seed, "with a path");
        scene.AllowTurns();
        // Seeded like the board, so a failing seed picks the same pieces when run again.
        rivulet::engine::Random pick(seed);
        for (int turn = 0; turn < 4; ++turn) {
            const auto& pieces = network.shapeList();
            auto* shape = dynamic_cast<rivulet::game::Shape*>(
                pieces[static_cast<std::size_t>(pick.Range(0, static_cast<int>(pieces.size())))].get());
            // An entry that is not a Shape is passed over. The same piece may be picked more than
            // once.
            if (shape) shape->StartRotating();
        }
        // No time has passed yet, so the turns are asked for but the pieces have not moved on.
        ExpectLookupsMatchScans(network, seed, "as turns begin");
        // A few steps leave the pieces partway round, where exits have left their old places; an
        // index still holding those places would disagree with the scan. The 30 steps after that
        // let the turns finish.
        scene.test.Step(4);
        ExpectLookupsMatchScans(network, seed, "during turns");
        scene.test.Step(30);
        ExpectLookupsMatchScans(network, seed, "after turns");
    }
}

} // namespace
