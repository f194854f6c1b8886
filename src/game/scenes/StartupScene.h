#pragma once
// The start-up scene, "start-up": loaded first and kept for the whole run beside the one
// content scene ("Menu" or "LevelScene"). It holds the long-lived single instances: the
// progress and its cloud copy, the level loader, the scene controller, the camera with its
// clouds, confetti and pan-and-zoom, the overlay with the fader and player notices, and the
// outside services (localisation).
//
// The camera frames every scene from one stock pose (kStartCameraPos, looking down at the
// board's centre near the origin at kCameraPitch); scenes bring their own light and ground
// but no camera of their own while this scene is loaded.

#include <glm/glm.hpp>
#include <iosfwd>

namespace rivulet::engine {
class HeadlessRunner;
class SceneManager;
class World;
} // namespace rivulet::engine

namespace rivulet::game::StartupScene {

inline constexpr const char* kName = "start-up";

inline constexpr float kCameraPitch = 55.0f; // degrees below the horizon
inline constexpr glm::vec3 kStartCameraPos{0.25f, 12.3f, -8.35f};
inline constexpr glm::vec4 kSkyColor{0.80f, 0.89f, 0.96f, 1.0f};

// Registers the start-up scene's builder under kName.
void Register(engine::SceneManager& scenes);

// Whether the start-up scene is loaded in `world`: a content scene built while it is
// leaves the camera, the clouds and the start of play to it.
bool IsLoaded(const engine::World& world);

// Opens the game at the start-up scene in the world `runner` steps (unless it is open
// already) and plays a fresh install's first run with the autoplayer: the first level,
// then every further level of its chapter by the continue choice, one report line per
// level to `out`. Returns 0 when every level ended, 1 when the player gave up, and 2 when
// the data folder has been played before (that start opens the menu, not a level).
int AutoplayFirstRun(engine::HeadlessRunner& runner, std::ostream& out);

} // namespace rivulet::game::StartupScene
