#pragma once
// The menu scene, "Menu": the chapter carousel (one landscape per chapter with its level
// buttons, the arrows, the indicator row and the heading; see ChapterMenu) under a sky
// whose colours follow the chapter shown, lit by the menu's sun. A tap on an open or
// passed level starts it through the level loader.

namespace rivulet::engine {
class SceneManager;
}

namespace rivulet::game::MenuScene {

inline constexpr const char* kName = "Menu";

// Registers the menu's builder under kName.
void Register(engine::SceneManager& scenes);

} // namespace rivulet::game::MenuScene
