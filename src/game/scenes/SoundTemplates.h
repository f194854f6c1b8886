#pragma once
// The sound manager's object as the start-up scene holds it (its seven sources and the
// clips of the game's sound set) and the menu's sound switch. The clips are files under
// content/resources made by the sound tool (tools/sounds); the names here are the set.

#include <array>
#include <string>
#include <vector>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class SoundManager;

namespace SoundTemplates {

inline constexpr std::array<const char*, 4> kTapClips{"Sounds/tap_1", "Sounds/tap_2", "Sounds/tap_3",
                                                      "Sounds/tap_4"};
inline constexpr std::array<const char*, 3> kStarClips{"Sounds/star_1", "Sounds/star_2", "Sounds/star_3"};
inline constexpr const char* kWaterStreamClip = "Sounds/water_stream";
inline constexpr const char* kWaterFallClip = "Sounds/waterfall";
inline constexpr const char* kWinClip = "Sounds/win";
inline constexpr const char* kWindClip = "Sounds/wind";
inline constexpr const char* kMenuMusic = "Music/main";
inline constexpr const char* kGameMusic = "Music/game";

// Every clip the game plays, the music included.
std::vector<std::string> AllClipNames();

// A "SoundManager" object in the scene being built, with its sources as children named
// after them and every effect clip loaded (a missing file is logged and stays silent).
SoundManager* BuildSoundManager();

// The menu row's sound slot: the switch's two faces, its collider and MusicButton.
void BuildMusicButton(engine::GameObject& slot);

} // namespace SoundTemplates
} // namespace rivulet::game
