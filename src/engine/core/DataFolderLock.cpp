#include "engine/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rivulet::engine {
namespace {

constexpr size_t kMaxHolderBytes = 200;

int OpenLockFile(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // O_NOFOLLOW: a link planted in the lock file's place does not make us lock elsewhere.
    const int fd = ::open((folder / DataFolderLock::kFileName).c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// What the holder wrote, kept to one line of printable text.
std::string ReadHolder(int fd) {
    char text[kMaxHolderBytes] = {};
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    std::string holder;
    for (ssize_t i = 0; i < got; ++i) {
        const char c = text[i];
        if (c == '\n') break;
        holder += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    return holder;
}

void Empty(int fd) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, 0);
}

} // namespace

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                                const std::string& holder) {
    const int fd = OpenLockFile(folder);
    if (fd < 0)
        return Error{"the data folder " + folder.string() + " cannot be locked (" + std::strerror(errno) +
                     ")"};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string other = ReadHolder(fd);
        ::close(fd);
        if (error != EWOULDBLOCK)
            return Error{"the data folder " + folder.string() + " cannot be locked (" + std::strerror(error) +
                         ")"};
        return Error{"the data folder " + folder.string() + " is in use by " +
                     (other.empty() ? std::string("another process") : other)};
    }
    // Should the description not be written, the lock holds all the same.
    const std::string line = holder.substr(0, kMaxHolderBytes - 1) + "\n";
    Empty(fd);
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

std::string DataFolderLock::Holder(const std::filesystem::path& folder) {
    const int fd = ::open((folder / kFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string holder;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) holder = ReadHolder(fd);
    ::close(fd);
    return holder;
}

DataFolderLock::~DataFolderLock() {
    // Emptied first, so that nobody reads a stale holder between our close and the next lock.
    Empty(fd_);
    ::close(fd_);
}

} // namespace rivulet::engine
