#pragma once
// The scenes a run of the game knows, in a window, headless or in a browser.

namespace rivulet::engine {
class World;
}

namespace rivulet::app {

// Registers every scene the executable knows: the game's (the start-up scene is where a
// run begins when --scene names none) and the renderer's test scene.
void RegisterScenes(engine::World& world);

} // namespace rivulet::app
