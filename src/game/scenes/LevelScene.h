#pragma once
// The level scene, "LevelScene": the board of the current level on its plinth in a grassy
// field, the water network, the session controller with the level's rules, a sun with soft
// shadows and, when no start-up scene lends its camera, a fixed camera that frames the board.
//
// Which level: the level loader's current one when the start-up scene runs; otherwise the one
// chosen with GameScenes' OpenLevel (see LevelStandIn).

#include <glm/vec3.hpp>

namespace rivulet::engine {
class SceneManager;
}

namespace rivulet::game {
class BoardManager;
class ConnectionManager;
class GameManager;
} // namespace rivulet::game

namespace rivulet::game::LevelScene {

inline constexpr const char* kName = "LevelScene";
// The sun stands behind the player's left shoulder, so shadows fall away to the right.
inline constexpr glm::vec3 kSunAngles{52.0f, 28.0f, 0.0f};

// What a level is played on, without the tutorial and the overlay: the board on its plinth,
// the camera when no start-up scene lends one, sun and ground, the water network, and the
// session with its rules, marked as the design room's when `designRoom`.
struct Playfield {
    BoardManager* board = nullptr;
    ConnectionManager* network = nullptr;
    GameManager* session = nullptr;
};
Playfield BuildPlayfield(bool designRoom = false);

// Registers the builder under kName (and the board's templates with the registry).
void Register(engine::SceneManager& scenes);

} // namespace rivulet::game::LevelScene
