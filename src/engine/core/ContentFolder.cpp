#include "engine/core/ContentFolder.h"

#include "engine/core/FileRead.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

// The build passes the installed content folder relative to the installed executable's.
#ifndef RIVULET_INSTALLED_CONTENT
#define RIVULET_INSTALLED_CONTENT "../share/rivulet/content"
#endif

namespace rivulet::engine::ContentFolder {
namespace {

// Build trees put executables at most a few folders below their top (build/src,
// build/tools/levels, build-fuzz/fuzz); looking no higher keeps an installed game from
// wandering up the file system.
constexpr int kMarkerSearchDepth = 4;
// One path and its line end.
constexpr std::uintmax_t kMarkerMaxBytes = 4096;

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::optional<std::filesystem::path> FromEnvironment() {
    const char* named = std::getenv("RIVULET_CONTENT");
    if (named == nullptr || *named == '\0') return std::nullopt;
    return std::filesystem::path(named);
}

std::optional<std::filesystem::path> FromBuildTreeMarker(const std::filesystem::path& executableFolder) {
    std::filesystem::path folder = executableFolder;
    for (int depth = 0; depth <= kMarkerSearchDepth && !folder.empty(); ++depth) {
        const FileRead marker =
            FileRead::Of(folder / kBuildTreeMarker, kMarkerMaxBytes, "a build tree's marker");
        const std::string line = marker.bytes.substr(0, marker.bytes.find('\n'));
        if (marker.ok() && !line.empty()) return std::filesystem::path(line);
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// The executable-relative candidates never change during a run.
const std::vector<std::filesystem::path>& BesideTheExecutable() {
    static const std::vector<std::filesystem::path> candidates = [] {
        std::vector<std::filesystem::path> found;
        const std::filesystem::path executableFolder = ExecutableFolder();
        if (executableFolder.empty()) return found;
        found.push_back((executableFolder / RIVULET_INSTALLED_CONTENT).lexically_normal());
        if (auto marked = FromBuildTreeMarker(executableFolder)) found.push_back(*marked);
        return found;
    }();
    return candidates;
}

bool IsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

} // namespace

std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> candidates;
    if (!Override().empty()) candidates.push_back(Override());
    if (auto named = FromEnvironment()) candidates.push_back(*named);
    for (const std::filesystem::path& beside : BesideTheExecutable())
        candidates.push_back(beside);
    return candidates;
}

std::filesystem::path Path() {
    // A folder given by hand is taken as it is, so a wrong one shows as missing content
    // there rather than the search quietly finding another.
    if (!Override().empty()) return Override();
    for (const std::filesystem::path& candidate : Candidates())
        if (IsFolder(candidate)) return candidate;
    return {};
}

void Set(std::filesystem::path folder) {
    Override() = std::move(folder);
}

} // namespace rivulet::engine::ContentFolder
