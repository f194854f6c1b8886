#pragma once
// Hands a file to the player and takes one back from them, where the platform has a way of
// its own: a page's download and the browser's file picker. A desktop has none installed:
// its player has files and the command line (--export-progress, --import-progress). The
// game asks through Current(), so a test installs a RecordingFileExchange.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class FileExchange {
public:
    using Chosen = std::function<void(const std::string& name, const std::string& bytes)>;

    virtual ~FileExchange() = default;
    // Offers `text` to the player as a file named `fileName`.
    virtual void Offer(const std::string& fileName, const std::string& mimeType, const std::string& text) = 0;
    // Asks the player for a file of `accept` (".json"); `chosen` runs with its name and bytes
    // once they have picked one, and not at all when they cancel or the file is over
    // `maxBytes` (said in the log).
    virtual void Choose(const std::string& accept, size_t maxBytes, Chosen chosen) = 0;

    // The installed exchange, or null where the platform has none.
    static FileExchange* Current();
    // Installs `exchange` for the rest of the run; null removes it.
    static void Install(std::shared_ptr<FileExchange> exchange);
};

// Keeps what it is offered and answers a choice with the file it is given.
class RecordingFileExchange final : public FileExchange {
public:
    struct Offered {
        std::string fileName;
        std::string mimeType;
        std::string text;
    };
    void Offer(const std::string& fileName, const std::string& mimeType, const std::string& text) override;
    void Choose(const std::string& accept, size_t maxBytes, Chosen chosen) override;

    std::vector<Offered> offered;
    // The file the next choice picks; none (a cancel) when the name is empty.
    std::string nextName;
    std::string nextBytes;
};

} // namespace rivulet::engine
