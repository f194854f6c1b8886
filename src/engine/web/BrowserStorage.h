#pragma once
// The page's lasting storage: the data folder lives in the browser's IndexedDB (Emscripten's
// IDBFS). The game writes its files there exactly as on the desktop (AtomicFile: a temporary
// file, then a rename); after every file put in place the folder is copied to IndexedDB,
// one copy at a time, so a tab closed right after a win keeps it.
//
// Also the page's way of handing files to the player and back (its FileExchange): a download
// of a text, and a file chosen with the browser's file picker.

#include "engine/core/FileExchange.h"

#include <filesystem>
#include <functional>
#include <string>

namespace rivulet::engine::BrowserStorage {

// Mounts IndexedDB at `folder` and reads what the browser kept into it; `ready` runs when
// that is done, with false (and the reason in the log) when the browser keeps nothing for
// this page (a private window may refuse): the game then runs on a folder that lasts only
// until the page closes. Installs the copy after every committed file.
void Open(const std::filesystem::path& folder, std::function<void(bool kept)> ready);

// Copies the folder to IndexedDB now, or once the copy under way has ended.
void Flush();

// Offer is a download; Choose opens the browser's file picker, which needs the player's
// click or key of the last few seconds (the settings' button is one).
class PageFileExchange final : public FileExchange {
public:
    void Offer(const std::string& fileName, const std::string& mimeType, const std::string& text) override;
    void Choose(const std::string& accept, size_t maxBytes, Chosen chosen) override;
};

} // namespace rivulet::engine::BrowserStorage
