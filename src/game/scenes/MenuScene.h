#pragma once
// The menu scene, "Menu": a small landscape under the chapter's sky and, on the overlay,
// one button per level the player may start (open or passed), grouped by chapter, with
// each passed level's stars. A tap starts the level through the level loader. The list
// is redrawn when the cloud copy replaces the progress while the menu is open.

namespace rivulet::engine {
class SceneManager;
}

namespace rivulet::game::MenuScene {

inline constexpr const char* kName = "Menu";

// Registers the menu's builder under kName.
void Register(engine::SceneManager& scenes);

} // namespace rivulet::game::MenuScene
