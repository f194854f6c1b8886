// The water network switched off and on again in a running level: it hears the sky's
// clearing once and every piece's turn once, as if it had never been switched off, and while
// it is off it hears neither.

#include "game/audio/SoundKit.h"
#include "game/flow/RealGame.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/lookups/Lookups.h"
#include "game/scenery/CloudsParticles.h"
#include "game/water/ConnectionManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace rivulet;

TEST(NetworkSwitch, OffAndOnAgainTheWaterStartsOnceAndTurnsAreHeardOnce) {
    rivulet::testing::RealGame run;
    rivulet::testing::SoundKit sound(run.install.world);
    ASSERT_TRUE(run.Boot());
    game::LevelLoader::Instance()->StartLevel(nullptr, 0, 1);
    ASSERT_TRUE(run.RunUntil([] { return game::ConnectionManager::Instance() != nullptr; }));
    run.Step(2);
    ASSERT_FALSE(run.Playing()) << "still behind the clouds";

    game::ConnectionManager& network = *game::ConnectionManager::Instance();
    // What hears the sky and the pieces besides the network stays; the network's own share goes.
    const game::CloudsParticles& sky = *game::LevelSky();
    std::vector<game::Shape*> pieces;
    for (const auto& cell : game::BoardManager::Instance()->boardCellList)
        if (game::Shape* piece = cell->GetComponentInChildren<game::Shape>()) pieces.push_back(piece);
    ASSERT_FALSE(pieces.empty());
    const auto listeners = [&] {
        std::vector<int> counts{sky.SkyBecomeClear.SubscriberCount()};
        for (const game::Shape* piece : pieces) {
            counts.push_back(piece->RotateStartEvent.SubscriberCount());
            counts.push_back(piece->RotateFinishEvent.SubscriberCount());
        }
        return counts;
    };
    const std::vector<int> on = listeners();
    network.gameObject->SetActive(false);
    const std::vector<int> off = listeners();
    for (size_t i = 0; i < on.size(); ++i)
        EXPECT_EQ(off[i], on[i] - 1) << "switched off, the network hears nothing (listener " << i << ")";
    network.gameObject->SetActive(true);
    for (int i = 0; i < 2; ++i) {
        network.gameObject->SetActive(false);
        network.gameObject->SetActive(true);
    }
    EXPECT_EQ(listeners(), on) << "switched on again, it hears each once";
    ASSERT_TRUE(run.RunUntil([&] { return run.Playing(); }));
    const auto streams = std::count_if(sound.started.begin(), sound.started.end(), [](const auto& started) {
        return started.clip == game::SoundTemplates::kWaterStreamClip;
    });
    EXPECT_EQ(streams, 1) << "the water starts once";

    int turns = 0;
    network.FinishRotateEvent.Subscribe([&](game::Shape*, game::RotationType) { ++turns; });
    int turning = 0;
    for (game::Shape* piece : pieces) {
        piece->OnClick();
        turning += piece->rotating;
    }
    ASSERT_GT(turning, 0);
    run.StepSeconds(2.0f);
    EXPECT_EQ(turns, turning) << "each turn heard once";
}

} // namespace
