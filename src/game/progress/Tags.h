/*
 * Keeps strings shared across the game as compile-time constants in a struct that holds no data of
 * its own, so no instance is needed.
 */
#pragma once
// Names the game stores or looks up: persistent keys, the save file, scenes, text keys.

#include <string_view>

namespace rivulet::game {

// The value is what gets matched, not the constant's name: SCENE_GAME stands for LevelScene. A
// changed value no longer finds data stored under the old one.
struct Tags {
    static constexpr std::string_view FIRST_START = "First Start";
    static constexpr std::string_view SESSIONS_COUNT = "Session count";
    static constexpr std::string_view QUALITY_LEVEL = "QualityLevel";
    static constexpr std::string_view SAVE_NAME = "arcway_save";
    static constexpr std::string_view SCENE_MENU = "Menu";
    static constexpr std::string_view SCENE_GAME = "LevelScene";
    static constexpr std::string_view SCENE_GENERATION_ROOM = "demoscene";
    static constexpr std::string_view LANG_WIN = "GameWin";
    static constexpr std::string_view LANG_LOOSE = "GameLoose";
    static constexpr std::string_view LANG_LEVEL = "Level";
    static constexpr std::string_view TUTORIAL = "tutorial";
    static constexpr std::string_view SOUND_ON = "sound";
    static constexpr std::string_view MUSIC_ON = "music";
    static constexpr std::string_view RATE_GAME = "RateGame";
};

} // namespace rivulet::game
