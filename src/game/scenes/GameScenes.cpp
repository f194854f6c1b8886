/*
 * Connects the executable to the scenes: it registers them, turns a "C_L" argument into two
 * numbers, and loads that level's record so the level scene has something to build.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/core/LevelAsset.h"
#include "game/core/RecordNames.h"
#include "game/scenes/DesignRoomScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"

#include <charconv>

namespace rivulet::game {
namespace {

std::optional<int> ParseNumber(std::string_view text) {
    // Plain decimal without sign or leading zeros, as record names spell numbers.
    if (text.empty() || text.size() > 6 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    // from_chars accepts a minus sign, so the first character must be a digit. Six digits at most
    // always fit an int.
    if (text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

void RegisterGameScenes(engine::World& world) {
    LevelScene::Register(world.scenes);
    DesignRoomScene::Register(world.scenes);
}

std::optional<std::pair<int, int>> ParseLevelArgument(std::string_view text) {
    // Splits at the first underscore: "0_2" gives {0, 2}, while "1_2_3" leaves "2_3", which
    // ParseNumber refuses.
    const size_t split = text.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    const std::optional<int> chapter = ParseNumber(text.substr(0, split));
    const std::optional<int> level = ParseNumber(text.substr(split + 1));
    if (!chapter || !level) return std::nullopt;
    return std::pair{*chapter, *level};
}

engine::Result<bool> OpenLevel(int chapter, int level) {
    const std::string name = LevelRecordName(chapter, level);
    engine::Result<std::optional<LevelAsset>> record = engine::Resources::LoadRecord<LevelAsset>(name);
    // A failed read and an absent record are separate errors; both return before ChooseLevel.
    if (!record) return record.error();
    if (!record.value()) return engine::Result<bool>::Fail("no level record named \"" + name + "\"");
    LevelStandIn::ChooseLevel(std::move(*record.value()));
    return true;
}

} // namespace rivulet::game
