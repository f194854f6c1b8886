#pragma once
// Reading a whole file that came from outside the game (settings, saves, translations,
// records, fonts) without trusting what stands at the path. The file is opened without
// waiting, so a FIFO in its place cannot hang the game; anything but a regular file is
// refused by what the opened descriptor is; a file larger than the caller's cap is refused
// unread. Every refusal carries a reason fit for the log, and the status tells a file that
// is not there apart from one the system would not let us read, which callers must not
// treat as damage.

#include <cstdint>
#include <filesystem>
#include <string>

namespace rivulet::engine {

class FileRead {
public:
    enum class Status {
        Read,       // bytes holds the whole file
        Missing,    // nothing at the path
        NotAFile,   // a folder, FIFO, device or socket
        TooLarge,   // larger than the cap
        Unreadable, // permission or I/O error: the file may be fine, we could not read it
    };

    // `what` names the kind of file in the too-large reason ("a settings file").
    static FileRead Of(const std::filesystem::path& path, std::uintmax_t maxBytes,
                       std::string_view what = "this file");

    bool ok() const { return status == Status::Read; }
    // "<path>: <reason>", for a log line or a message.
    std::string Problem() const { return path.string() + ": " + reason; }

    std::filesystem::path path;
    Status status = Status::Missing;
    std::string bytes;
    // Why it was not read: "is a FIFO, not a regular file", "cannot be read (Permission
    // denied)", "is 62914560 bytes, more than the 1048576 a translation file may be".
    std::string reason;
};

} // namespace rivulet::engine
