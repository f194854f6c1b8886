/*
 * Chooses the folder for the game's data and remembers it for the run. Path works out the default
 * only when nothing is stored yet, while Set stores its folder directly; both then try to create
 * it.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace rivulet::engine::DataFolder {
namespace {

std::optional<std::filesystem::path>& Current() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

void Create(const std::filesystem::path& folder) {
    // Taking the error code keeps a failure from throwing. It is then dropped, so Path returns the
    // folder even if it could not be made.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
}

} // namespace

std::filesystem::path PlatformDefault() {
    // The same place SDL_GetPrefPath("", "rivulet") gives on Linux, without needing SDL
    // initialised in headless tools.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "rivulet";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rivulet";
    return std::filesystem::current_path() / "rivulet-data";
}

const std::filesystem::path& Path() {
    auto& folder = Current();
    if (!folder) {
        folder = PlatformDefault();
        Create(*folder);
    }
    return *folder;
}

void Set(const std::filesystem::path& folder) {
    Current() = folder;
    Create(folder);
}

} // namespace rivulet::engine::DataFolder
