#pragma once
// The per-application data folder: saves, persistent keys, cloud copies, logs of the
// local services. Defaults to the platform's folder for the game (on Linux
// $XDG_DATA_HOME/rivulet, else ~/.local/share/rivulet); `--data-dir` replaces it.

#include <filesystem>

namespace rivulet::engine::DataFolder {

// The folder, created on first use. Never empty: falls back to ./rivulet-data.
const std::filesystem::path& Path();
// Replaces the folder for the rest of the run (command line, tests).
void Set(const std::filesystem::path& folder);
// The platform default, ignoring any Set.
std::filesystem::path PlatformDefault();

} // namespace rivulet::engine::DataFolder
