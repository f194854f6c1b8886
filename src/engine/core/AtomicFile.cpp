/*
 * Write puts new content in a temporary beside the target, flushes it and renames it into place;
 * that order keeps the old file whole until the new one is complete. TemporaryName and
 * TemporaryOwner are the two halves of one name format and must change together, since
 * RemoveStaleTemporaries uses the process id in it to tell leftovers from files still being
 * written. Write and MoveAside end by passing the new path to one process-wide hook, which has no
 * lock.
 */
#include "engine/core/AtomicFile.h"

#include "engine/core/FileRead.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rivulet::engine::AtomicFile {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kRandomLetters = 8;
constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

bool crashBeforeRename = false;

// Owns one file descriptor, with -1 for none. Copying is deleted because two owners would close
// the same number twice, perhaps after the system had given it to another file.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Reports whether close succeeded, which the destructor cannot do. The number is forgotten
    // even on failure, so a second call does nothing and returns true.
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part: if 4 of 10 bytes go out, the next round sends the remaining 6.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string RandomLetters() {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, so concurrent writers need no lock here.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string text(kRandomLetters, 'a');
    for (char& c : text)
        c = letters[random() % letters.size()];
    return text;
}

// <name>.tmp-<pid>-<letters>: the process id lets a later run tell whose it was.
std::string TemporaryName(const std::string& fileName) {
    return fileName + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + RandomLetters();
}

// The process id in a temporary's name; also reads the older form without the letters.
std::optional<long> TemporaryOwner(std::string_view fileName) {
    // The last mark counts, so a target whose own name holds one still works:
    // "a.tmp-1.tmp-42-AbCd1234" gives 42.
    const size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // from_chars accepts a minus sign, and kill reads zero and negative ids as process groups, so
    // only positive ids pass.
    if (error != std::errc() || end == rest.data() || pid <= 0) return std::nullopt;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (rest.empty()) return pid;
    // "save.tmp-42-AbCd1234" leaves "-AbCd1234", the 9 characters expected; "save.tmp-42-old"
    // leaves 4 and is not taken for a temporary.
    if (rest.size() != 1 + kRandomLetters || rest.front() != '-') return std::nullopt;
    for (char c : rest.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return pid;
}

bool IsRunning(long pid) {
    // Signal 0 delivers nothing and only checks the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::function<void(const std::filesystem::path&)>& CommittedHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

void Committed(const std::filesystem::path& path) {
    if (CommittedHook()) CommittedHook()(path);
}

} // namespace

bool Write(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    // The error is not checked here: if the folder is still missing, the open below fails and
    // Write returns false.
    std::filesystem::create_directories(parent, error);
    const std::string fileName = path.filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..") return false;

    // Every step names files relative to the folder opened here, so the folder cannot be
    // swapped for another between the steps.
    const Descriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return false;
    std::string temp;
    Descriptor file;
    // Only a name already taken is worth another try with new letters; any other error ends the
    // write at once.
    for (int attempt = 0; attempt < 16 && file.get() < 0; ++attempt) {
        temp = TemporaryName(fileName);
        file.Reset(
            ::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.get() < 0 && errno != EEXIST) return false;
    }
    if (file.get() < 0) return false;
    // Flushed before the rename, or a power loss could leave the target's name on a file whose
    // bytes never reached the disk.
    const bool written = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    const bool closed = file.Close();
    if (!written || !closed) {
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return false;
    }
    // The temporary stays on disk, as after a real crash, for RemoveStaleTemporaries to find.
    if (crashBeforeRename) return false;
    // rename replaces a link at the target's name; it never writes through one.
    if (::renameat(folder.get(), temp.c_str(), folder.get(), fileName.c_str()) != 0) {
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return false;
    }
    // Makes the rename itself durable, not only the file's bytes.
    ::fsync(folder.get());
    Committed(path);
    return true;
}

std::optional<std::string> Read(const std::filesystem::path& path) {
    FileRead read = FileRead::Of(path, kMaxReadBytes);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is missing still counts and is
    // moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
    const std::string stem = path.string() + ".bad-" + Timestamp();
    std::filesystem::path target = stem;
    // A second file moved aside within the same second gets "-1" after the timestamp, the next
    // "-2".
    for (int counter = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++counter)
        target = stem + "-" + std::to_string(counter);
    std::filesystem::rename(path, target, error);
    if (error) return std::nullopt;
    Committed(target);
    return target;
}

void SetCommittedHook(std::function<void(const std::filesystem::path&)> hook) {
    CommittedHook() = std::move(hook);
}

bool IsTemporaryName(std::string_view fileName) {
    return TemporaryOwner(fileName).has_value();
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<long> owner = TemporaryOwner(entry.path().filename().string());
        // This process's own id is tested first, because IsRunning is true for it and would keep
        // those leftovers.
        if (!owner || (*owner != self && IsRunning(*owner))) continue;
        // symlink_status: a link with a temporary's name is removed itself, never its target.
        std::error_code status;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(entry.path(), status))) continue;
        if (std::filesystem::remove(entry.path(), status)) ++removed;
    }
    return removed;
}

void SetCrashBeforeRenameForTest(bool crash) {
    crashBeforeRename = crash;
}

} // namespace rivulet::engine::AtomicFile
