// The waterfall loop follows the rules' count of waterfalls: it comes in with the first,
// carries on while any spills, fades when the last stops, and stays quiet in the design room.
#include "game/audio/SoundKit.h"
#include "game/rules/RulesBench.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

TEST(WaterfallSound, ComesWithTheFirstWaterfallAndFadesWhenTheLastStops) {
    for (const bool designRoom : {false, true}) {
        rivulet::testing::RulesBench bench(rivulet::testing::Water(10));
        rivulet::testing::SoundKit sound{bench.test.world};
        SoundManager* manager = sound.BuildManager();
        bench.session->SetIsGenerationRoom(designRoom);
        bench.test.Step();
        bench.Play();

        bench.WaterfallOn(2);
        bench.test.StepSeconds(2.0f);
        EXPECT_EQ(manager->WaterFallSource->IsPlaying(), !designRoom);
        bench.WaterfallOff();
        bench.test.StepSeconds(1.0f);
        EXPECT_EQ(manager->WaterFallSource->IsPlaying(), !designRoom) << "one still spills";
        bench.WaterfallOff();
        bench.test.StepSeconds(1.0f);
        EXPECT_FALSE(manager->WaterFallSource->IsPlaying());
        EXPECT_EQ(sound.StartedClips().size(), designRoom ? 0u : 1u) << "one loop for both waterfalls";
    }
}

} // namespace
