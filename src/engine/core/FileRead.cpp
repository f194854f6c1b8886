/*
 * Reads a whole file through a single descriptor: open, check its kind and size, then read until
 * the end. Because the checks ask the descriptor and not the path, they describe the same file the
 * bytes come from, even if the path is replaced meanwhile. Each refusal leaves through one lambda
 * that sets the status and reason and empties the bytes.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rivulet::engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TooLarge(std::uintmax_t size, std::uintmax_t maxBytes, std::string_view what) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " " +
           std::string(what) + " may be";
}

std::string GrewTooLarge(std::uintmax_t maxBytes, std::string_view what) {
    return "grew past the " + std::to_string(maxBytes) + " bytes " + std::string(what) + " may be";
}

// Closes the descriptor on each way out of Of, the early refusals included. Copying is deleted
// because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileRead FileRead::Of(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view what) {
    FileRead result;
    result.path = path;
    const auto fail = [&](Status status, std::string reason) {
        result.status = status;
        result.reason = std::move(reason);
        result.bytes.clear();
        return result;
    };

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        const int error = errno;
        // ENOTDIR means a parent in the path is not a folder, so nothing can exist beneath it:
        // missing, not unreadable.
        if (error == ENOENT || error == ENOTDIR) return fail(Status::Missing, "does not exist");
        if (error == ENXIO) return fail(Status::NotAFile, "is a socket or a device, not a regular file");
        return fail(Status::Unreadable, std::string("cannot be read (") + std::strerror(error) + ")");
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return fail(Status::Unreadable, std::string("cannot be read (") + std::strerror(errno) + ")");
    // Has to precede the size check, since st_size gives a byte count to rely on only for a
    // regular file.
    if (!S_ISREG(info.st_mode))
        return fail(Status::NotAFile, std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) return fail(Status::TooLarge, TooLarge(size, maxBytes, what));

    // The size is only a hint: the file may grow or shrink while it is read.
    result.bytes.resize(static_cast<size_t>(size));
    size_t filled = 0;
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 does. A 1000-byte
        // file fills its 1000 bytes, the buffer grows to 4096, and the next read returns 0. The
        // minimum of 4096 also gets an empty file, whose doubled size would stay 0, a buffer to
        // read into.
        if (filled == result.bytes.size()) {
            if (result.bytes.size() > maxBytes) return fail(Status::TooLarge, GrewTooLarge(maxBytes, what));
            result.bytes.resize(std::max<size_t>(result.bytes.size() * 2, 4096));
        }
        const ssize_t got = ::read(file.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            // A signal interrupted the read before it delivered anything, so filled still holds
            // and the read is repeated.
            if (errno == EINTR) continue;
            return fail(Status::Unreadable, std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    // Doubling can overshoot the cap without filling up. With a cap of 5000, a 3000-byte file gets
    // a 6000-byte buffer; if it grows to 5500 meanwhile, only this check refuses it.
    if (filled > maxBytes) return fail(Status::TooLarge, GrewTooLarge(maxBytes, what));
    result.bytes.resize(filled);
    result.status = Status::Read;
    return result;
}

} // namespace rivulet::engine
