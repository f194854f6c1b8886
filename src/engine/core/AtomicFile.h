#pragma once
// Files that are never left half-written: a write goes to a temporary file beside the
// target, is flushed to disk, and is renamed over the target in one step. A crash at any
// moment leaves either the old file or the new one, never a mix.
//
// Nothing planted in the folder can redirect a write: the temporary gets a fresh
// unpredictable name and is created exclusively without following links, and the rename
// replaces whatever stands at the target's name (a link included) instead of writing
// through it. Temporaries of a process that died before its rename are found by their
// names and removed by RemoveStaleTemporaries.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::engine::AtomicFile {

// Creates missing parent folders. False on any failure; the old file is untouched then.
bool Write(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or absent when it does not exist, is not a regular file, is larger than
// 64 MiB or cannot be read. FileRead says which, with a cap of the caller's own.
std::optional<std::string> Read(const std::filesystem::path& path);

// Renames a file that could not be understood to path + ".bad-<UTC timestamp>" (with a
// counter when that name is taken) so that nothing is lost. Returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

// Removes the temporaries that Write left in `folder` (not its subfolders) when its process
// died before the rename: those of processes no longer running, and those of this
// process's id, which a previous run may have had. Call it before this process writes into
// the folder. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Whether `fileName` is the name Write gives a temporary.
bool IsTemporaryName(std::string_view fileName);

// Called with the path of every file that Write or MoveAside has put in place. A platform
// whose files live in memory until it copies them to lasting storage (a browser's) copies
// them from here; the desktop sets none.
void SetCommittedHook(std::function<void(const std::filesystem::path&)> hook);

// Test hook: when set, Write stops after the temporary file is written and flushed, as a
// crash before the rename would, and returns false.
void SetCrashBeforeRenameForTest(bool crash);

} // namespace rivulet::engine::AtomicFile
