#pragma once
// What `rivulet` does once its command line is parsed: picks the window, the headless
// runner or an offscreen screenshot, registers the scenes and starts the first one.

#include "app/CommandLine.h"

namespace rivulet::engine {
class World;
}

namespace rivulet::app {

// Registers every scene the executable knows: the game's (the start-up scene is where a
// run begins when --scene names none) and the renderer's test scene.
void RegisterScenes(engine::World& world);

// Runs to the end and returns the process exit code: 0 on success, 1 when a device or
// file failed, 2 for an unknown scene.
int RunGame(const CommandLine& commandLine);

} // namespace rivulet::app
