#pragma once
// Tool panels: windows of controls for the people who make the game (the level design room),
// drawn over the scene by the window's tool overlay with Dear ImGui.
//
// The seam is this registry: a panel is a function that makes ImGui calls, added while its
// owner lives. The game's panel code includes <imgui.h> in its own source file; no engine or
// game header sees ImGui. Panels are drawn only in a window opened with the tool overlay (the
// design room); headless runs and ordinary play never draw them, so what a panel changes
// must also be reachable without it.

#include <cstdint>
#include <functional>

namespace rivulet::engine::ToolPanels {

using DrawFunction = std::function<void()>;

// Adds a panel; it is drawn every frame, after the ones added before it. Returns its id.
std::uint64_t Add(DrawFunction draw);
// Removes the panel; nothing for an unknown id.
void Remove(std::uint64_t id);
// How many panels there are.
int Count();
// Draws every panel, in the order they were added, inside an ImGui frame the caller opened.
void DrawAll();

} // namespace rivulet::engine::ToolPanels
