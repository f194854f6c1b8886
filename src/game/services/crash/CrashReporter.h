#pragma once
// The crash reporter: on a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS) it writes a
// report into <data folder>/crash-reports/ (the version, the signal, the annotations and a
// backtrace), then lets the signal end the process as it would have (or hands it to the
// handler that was there before, such as a sanitizer's). The next start announces the new
// report in one log line and makes its backtrace readable.
//
// The handler does only async-signal-safe work: everything it needs (the folder's path, the
// annotations, the backtrace's frames, an alternate stack for a stack overflow) is reserved
// when it is installed, and it writes with plain system calls into a file of its own. It
// never touches saved progress.
//
// Annotations are short key/value texts (kMaxAnnotations of them, keys up to
// kMaxKeyLength bytes, values up to kMaxValueLength, longer ones cut), set on the main
// loop; a report holds the values they had when the signal came.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game::CrashReporter {

inline constexpr int kMaxAnnotations = 16;
inline constexpr size_t kMaxKeyLength = 47;
inline constexpr size_t kMaxValueLength = 191;
inline constexpr const char* kFolderName = "crash-reports";

// <data folder>/crash-reports
std::filesystem::path DefaultFolder();

// Installs the handlers (again, with a new folder, when already installed). False when the
// folder cannot be made; nothing is installed then.
bool Install(const std::filesystem::path& folder = DefaultFolder());
// Puts the handlers that were there before back.
void Uninstall();
bool IsInstalled();

// Works installed or not, so that annotations are current whenever the reporter starts.
void SetAnnotation(std::string_view key, std::string_view value);
std::optional<std::string> Annotation(std::string_view key);

// Reports in `folder` written since the last call (or ever), oldest first. Each gets one
// log line saying where it is, and its backtrace's names are made readable.
std::vector<std::filesystem::path> AnnounceNewReports(const std::filesystem::path& folder = DefaultFolder());

} // namespace rivulet::game::CrashReporter
