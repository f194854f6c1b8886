/*
 * Turns the tutorial record into JSON and back, and answers which board cells a level designates.
 * Loading ends in a usable asset either way: a record that cannot be read or is missing is logged
 * and becomes an empty one.
 */
#include "game/tutorial/TutorialAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/LevelAsset.h"

namespace rivulet::game {
namespace {

// An index names a cell of a board of at most kMaxSide inner cells a side and its ring.
constexpr int kLargestIndex = (LevelAsset::kMaxSide + 2) * (LevelAsset::kMaxSide + 2) - 1;

} // namespace

engine::Result<TutorialAsset> TutorialAsset::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    TutorialAsset staged;
    for (engine::JsonReader& level : reader.List("Levels")) {
        std::vector<std::int32_t> indices = level.Ints("arcwayIndex", 0, kLargestIndex);
        staged.Levels.push_back({std::vector<int>(indices.begin(), indices.end())});
    }
    // Checked once, after the loop: on a fault the partly filled staged record is dropped and the
    // error alone is returned.
    if (!reader.Ok()) return reader.TakeError();
    return staged;
}

engine::Json TutorialAsset::ToJson() const {
    engine::Json levels = engine::Json::array();
    for (const TutorialLevel& level : Levels)
        levels.push_back({{"arcwayIndex", level.arcwayIndex}});
    engine::Json json = engine::Json::object();
    json["Levels"] = levels;
    return json;
}

std::vector<int> TutorialAsset::ArcwayIndexOf(int level) const {
    // With 3 entries, levels 0 to 2 have an answer; -1 and 3 get an empty list.
    if (level < 0 || level >= static_cast<int>(Levels.size())) return {};
    return Levels[static_cast<std::size_t>(level)].arcwayIndex;
}

TutorialAsset TutorialAsset::Load() {
    auto loaded = engine::Resources::LoadRecord<TutorialAsset>(kResourceName);
    if (!loaded) {
        engine::Log::Error("The tutorial record cannot be read: " + loaded.error().message);
        return {};
    }
    // The outer result failed if the record could not be read; an empty inner value means there
    // was none.
    if (!loaded.value()) {
        engine::Log::Warning(std::string("The tutorial record \"") + kResourceName + "\" is missing");
        return {};
    }
    return std::move(*loaded.value());
}

} // namespace rivulet::game
