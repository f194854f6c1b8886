#pragma once
// The start-up scene, "start-up": loaded first and kept for the whole run beside the one
// content scene ("Menu" or "LevelScene"). It holds the long-lived single instances: the
// progress and its cloud copy, the level loader, the scene controller, the camera with its
// clouds, confetti and pan-and-zoom, the overlay with the fader and player notices, the
// sound manager, and the outside services (localisation, remote configuration, analytics,
// crash-report annotations, advertising).
//
// The camera frames every scene from one stock pose (kStartCameraPos, looking down at the
// board's centre near the origin at kCameraPitch); scenes bring their own light and ground
// but no camera of their own while this scene is loaded.

#include "game/camera/StockView.h"

#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {
class SceneManager;
class World;
} // namespace rivulet::engine

namespace rivulet::game::StartupScene {

inline constexpr const char* kName = "start-up";

inline constexpr float kCameraPitch = StockView::kPitch;
inline constexpr glm::vec3 kStartCameraPos = StockView::kPosition;
inline constexpr glm::vec4 kSkyColor{0.80f, 0.89f, 0.96f, 1.0f};

// Registers the start-up scene's builder under kName.
void Register(engine::SceneManager& scenes);

// The next build of the start-up scene opens `scene` (the menu or the level scene) instead
// of its own choice; for the level scene, level `level` of `chapter`, as a tap on its menu
// button would (`rivulet --scene NAME`, `--level C_L`). Taken by that build.
void OpenAtStart(std::string scene, int chapter = 0, int level = 0);

// Whether the start-up scene is loaded in `world`: a content scene built while it is
// leaves the camera, the clouds and the start of play to it.
bool IsLoaded(const engine::World& world);

} // namespace rivulet::game::StartupScene
