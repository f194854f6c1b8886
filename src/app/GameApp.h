#pragma once
// What `rivulet` does once its command line is parsed: picks the window, the headless
// runner or an offscreen screenshot, registers the scenes and starts the first one.

#include "app/CommandLine.h"
#include "app/SceneList.h"

namespace rivulet::app {

// Runs to the end and returns the process exit code: 0 on success, 1 when a device or
// file failed, 2 for an unknown scene.
int RunGame(const CommandLine& commandLine);

} // namespace rivulet::app
