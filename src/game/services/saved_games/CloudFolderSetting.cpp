/*
 * Keeps one folder path in a small JSON file. Choose tidies the path, asks Problem for objections
 * and writes only when there are none. Load checks just that the stored path is absolute, so a
 * folder that has since disappeared is still returned.
 */
#include "game/services/saved_games/CloudFolderSetting.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace rivulet::game::CloudFolderSetting {
namespace fs = std::filesystem;
namespace {

fs::path SettingPath() {
    return engine::DataFolder::Path() / "cloud-folder.json";
}

} // namespace

std::string Problem(const fs::path& folder) {
    if (folder.empty() || !folder.is_absolute()) return "a folder must be named by its full path";
    std::error_code error;
    if (!fs::is_directory(folder, error)) return folder.string() + " is not a folder";
    // Creating a file in a folder takes search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the game may not write in " + folder.string();
    // Both paths are resolved so that a symbolic link to the game's own folder is recognised; the
    // weak form also accepts a folder that does not exist yet.
    const fs::path own = fs::weakly_canonical(engine::DataFolder::Path() / "saved_games", error);
    if (fs::weakly_canonical(folder, error) == own) return "that is where the game keeps them already";
    return {};
}

std::optional<fs::path> Load() {
    const engine::FileRead file = engine::FileRead::Of(SettingPath(), 16u << 10, "a settings file");
    if (file.status == engine::FileRead::Status::Missing) return std::nullopt;
    if (!file.ok()) {
        engine::Log::Warning("The chosen saved-games folder is not known: " + file.Problem());
        return std::nullopt;
    }
    // With exceptions off, malformed text yields a discarded value, which is no object and so ends
    // in the warning below.
    const nlohmann::json document = nlohmann::json::parse(file.bytes, nullptr, false);
    const auto folder = document.is_object() ? document.find("folder") : document.end();
    if (folder == document.end() || !folder->is_string() ||
        !fs::path(folder->get<std::string>()).is_absolute()) {
        engine::Log::Warning(SettingPath().string() +
                             " names no folder; the saved games stay on this computer");
        return std::nullopt;
    }
    return fs::path(folder->get<std::string>());
}

engine::Result<fs::path> Choose(const fs::path& folder) {
    // Works on the text alone: "/a/b/../c" becomes "/a/c" without a look at the disk.
    const fs::path chosen = folder.lexically_normal();
    if (const std::string problem = Problem(chosen); !problem.empty()) return engine::Error{problem};
    const nlohmann::json document = {{"folder", chosen.string()}};
    if (!engine::AtomicFile::Write(SettingPath(), document.dump() + "\n"))
        return engine::Error{"the choice could not be written to " + SettingPath().string()};
    return chosen;
}

bool Forget() {
    std::error_code error;
    // Removing a file that is not there is no error, so forgetting twice still succeeds.
    fs::remove(SettingPath(), error);
    return !error;
}

} // namespace rivulet::game::CloudFolderSetting
