#pragma once
// Opens a web or store page in the system's browser or store application. The game asks
// through Current(), so a test installs a RecordingUrlOpener and reads what would have
// opened; a run uses the system's opener (SDL_OpenURL: xdg-open on Linux, started without
// a shell).
//
// Only a URL of the form scheme://rest, printable ASCII with no spaces, is handed to the
// system: what the opener starts can never be steered by a stray character.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the URL was refused or nothing could open it.
    virtual bool Open(const std::string& url) = 0;

    // The installed opener; the system's until one is installed.
    static UrlOpener& Current();
    // Installs `opener` for the rest of the run; null brings back the system's.
    static void Install(std::shared_ptr<UrlOpener> opener);

    // scheme://rest with a scheme of a letter, then letters, digits, '+', '-' or '.', and the whole URL
    // printable ASCII without spaces.
    static bool IsWellFormed(std::string_view url);
};

class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Keeps every well-formed URL it is asked to open, in order, and opens nothing.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened;
};

} // namespace rivulet::engine
