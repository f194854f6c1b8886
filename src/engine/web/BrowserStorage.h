#pragma once
// The page's lasting storage: the data folder lives in the browser's IndexedDB (Emscripten's
// IDBFS). The game writes its files there exactly as on the desktop (AtomicFile: a temporary
// file, then a rename); after every file put in place the folder is copied to IndexedDB,
// one copy at a time, so a tab closed right after a win keeps it.
//
// Also the page's way of handing files to the player and back: a download of a text, and a
// file chosen with the browser's file picker.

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

// Offers `text` to the player as a file download named `fileName`.
void OfferDownload(const std::string& fileName, const std::string& mimeType, const std::string& text);

// Opens the browser's file picker for files of `accept` (".json"); `chosen` runs with the
// file's name and bytes once the player has picked one, and not at all when they cancel.
// Files over `maxBytes` are refused with a log line.
void ChooseFile(const std::string& accept, size_t maxBytes,
                std::function<void(const std::string& name, const std::string& bytes)> chosen);

} // namespace rivulet::engine::BrowserStorage
