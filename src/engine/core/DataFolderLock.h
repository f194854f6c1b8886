#pragma once
// One writer per data folder. A process that may write progress or settings holds an
// advisory lock (flock) on "rivulet.lock" in the folder for as long as it runs; a second
// one is refused and told who holds the folder, as the holder described itself. The lock
// goes with its process: a killed game leaves the file but not the lock.

#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rivulet::engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "rivulet.lock";

    // Takes the lock of `folder` (made when missing) and records `holder` in it, for
    // instance "rivulet (pid 1234)". When another process holds it: an error reading
    // "the data folder <folder> is in use by <what that process recorded>".
    static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& folder,
                                                           const std::string& holder);
    // What the current holder recorded; empty when nobody holds the folder.
    static std::string Holder(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace rivulet::engine
