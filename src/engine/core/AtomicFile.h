#pragma once
// Files that are never left half-written: a write goes to a temporary file beside the
// target, is flushed to disk, and is renamed over the target in one step. A crash at any
// moment leaves either the old file or the new one, never a mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::engine::AtomicFile {

// Creates missing parent folders. False on any failure; the old file is untouched then.
bool Write(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or absent when it does not exist or cannot be read.
std::optional<std::string> Read(const std::filesystem::path& path);

// Renames a file that could not be understood to path + ".bad-<UTC timestamp>" (with a
// counter when that name is taken) so that nothing is lost. Returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

// Test hook: when set, Write stops after the temporary file is written and flushed, as a
// crash before the rename would, and returns false.
void SetCrashBeforeRenameForTest(bool crash);

} // namespace rivulet::engine::AtomicFile
