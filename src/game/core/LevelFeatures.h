#pragma once
// A level's game mode and budgets. StepsNum counts turns (LimitedSteps); WaterNum counts
// the water timer's ticks during which water spills (LimitedWater). A record saved by the
// design room carries Simple, 0, 0 until mode and budgets are entered.

#include "engine/core/JsonReader.h"
#include "game/core/Enums.h"

#include <cstdint>

namespace rivulet::game {

struct LevelFeatures {
    GameModesEnum GameMode = GameModesEnum::Simple;
    std::int32_t StepsNum = 0;
    std::int32_t WaterNum = 0;

    // Reads the fields of `node`; errors go to the reader. Budgets cannot be negative.
    static LevelFeatures FromJson(engine::JsonReader& node);
    engine::Json ToJson() const;

    bool operator==(const LevelFeatures&) const = default;
};

} // namespace rivulet::game
