/*
 * Converts a level's game mode and budgets to and from JSON; both budgets are read and written
 * whatever the mode, and 0 is accepted, so nothing here ties a budget to the mode that uses it.
 */
#include "game/core/LevelFeatures.h"

#include "game/core/RecordFields.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace rivulet::game {

LevelFeatures LevelFeatures::FromJson(engine::JsonReader& node) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    LevelFeatures staged;
    staged.GameMode = ReadEnum<GameModesEnum>(node, "GameMode");
    staged.StepsNum = node.Int("StepsNum", 0, kMax);
    staged.WaterNum = node.Int("WaterNum", 0, kMax);
    return staged;
}

engine::Json LevelFeatures::ToJson() const {
    engine::Json json = engine::Json::object();
    json["GameMode"] = WriteEnum(GameMode);
    json["StepsNum"] = StepsNum;
    json["WaterNum"] = WaterNum;
    return json;
}

} // namespace rivulet::game
