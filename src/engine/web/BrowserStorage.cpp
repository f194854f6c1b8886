/*
 * Keeps a data folder in the browser's IndexedDB and exchanges single files with the user through
 * the page. The JavaScript functions start work that mostly finishes later and reports through the
 * extern "C" functions at the end, with the state between the two in one shared State. Open loads
 * the folder first; from then on each committed file triggers Flush, which copies the folder out.
 * Strings and file bytes handed over from JavaScript are heap blocks that the receiving C++
 * function frees.
 */
#include "engine/web/BrowserStorage.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <emscripten.h>

namespace rivulet::engine::BrowserStorage {
namespace {

// One set for the whole page, so a new Open or Choose replaces the callback of the one before.
struct State {
    std::function<void(bool)> ready;
    bool copying = false;
    bool copyAgain = false;
    std::function<void(const std::string&, const std::string&)> chosen;
    size_t maxChosenBytes = 0;
};

State& Current() {
    static State state;
    return state;
}

// FS.syncfs(true) fills the folder from IndexedDB, FS.syncfs(false) copies it there; each
// reports back through the functions below.
EM_JS(void, MountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        // Reports from inside the call to Open, not later as syncfs does.
        _rivulet_storage_loaded(0, allocateUTF8("the folder cannot be mounted: " + error));
        return;
    }
    FS.syncfs(
        true,
        function(error) { _rivulet_storage_loaded(error ? 0 : 1, error ? allocateUTF8(String(error)) : 0); });
});

EM_JS(void, CopyOut, (), {
    FS.syncfs(
        false, function(error) { _rivulet_storage_copied(error ? allocateUTF8(String(error)) : 0); });
});

// The slice copies the bytes out of the wasm heap, so `text` need not outlive the call.
EM_JS(void, Download, (const char* name, const char* type, const char* text, int length), {
    const bytes = HEAPU8.slice(text, text + length);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {
        type:
            UTF8ToString(type)
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Some browsers still read the link's bytes after the click has returned.
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 60000);
});

// A file over `maxBytes` is not read into the page at all: its size alone is reported.
EM_JS(void, PickFile, (const char* accept, double maxBytes), {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = UTF8ToString(accept);
    input.onchange = function() {
        const file = input.files && input.files[0];
        if (!file) return;
        if (file.size > maxBytes) {
            // A null pointer for the bytes marks a file over the limit.
            _rivulet_storage_chosen(allocateUTF8(file.name), 0, file.size);
            return;
        }
        file.arrayBuffer().then(function(buffer) {
            const bytes = new Uint8Array(buffer);
            // The extra byte keeps the request above zero for an empty file, as malloc(0) may
            // return null and null means too large.
            const at = _malloc(bytes.length + 1);
            HEAPU8.set(bytes, at);
            _rivulet_storage_chosen(allocateUTF8(file.name), at, bytes.length);
        });
    };
    input.click();
});

// Takes ownership of a string allocated on the JavaScript side: copies it, then frees it. Null
// gives an empty string.
std::string Take(char* text) {
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

// Runs one copy at a time. Requests during a copy merge into a single later one: three calls to
// Flush while copying lead to one more copy, which picks up all their changes.
void Copy() {
    State& state = Current();
    if (state.copying) {
        state.copyAgain = true;
        return;
    }
    state.copying = true;
    state.copyAgain = false;
    CopyOut();
}

} // namespace

void Open(const std::filesystem::path& folder, std::function<void(bool kept)> ready) {
    // Stored before the mount, since a failed mount calls back before MountAndLoad returns.
    Current().ready = std::move(ready);
    MountAndLoad(folder.c_str());
}

void Flush() {
    Copy();
}

void PageFileExchange::Offer(const std::string& fileName, const std::string& mimeType,
                             const std::string& text) {
    Download(fileName.c_str(), mimeType.c_str(), text.data(), static_cast<int>(text.size()));
}

void PageFileExchange::Choose(const std::string& accept, size_t maxBytes, Chosen chosen) {
    // Callback and limit must be in place before the picker opens, because rivulet_storage_chosen
    // reads both.
    BrowserStorage::Current().chosen = std::move(chosen);
    BrowserStorage::Current().maxChosenBytes = maxBytes;
    PickFile(accept.c_str(), static_cast<double>(maxBytes));
}

} // namespace rivulet::engine::BrowserStorage

using namespace rivulet::engine;

extern "C" {

EMSCRIPTEN_KEEPALIVE void rivulet_storage_loaded(int kept, char* problem) {
    const std::string why = BrowserStorage::Take(problem);
    if (!kept)
        Log::Warning("Storage: the browser keeps nothing for this page (" + why +
                     "); progress lasts until the page closes");
    else
        Log::Info("Storage: the data folder is kept in the browser's IndexedDB");
    // Set only once loading has ended, so a commit does not copy out a folder still being filled,
    // and before `ready` runs, so files committed there are copied too.
    AtomicFile::SetCommittedHook([](const std::filesystem::path&) { BrowserStorage::Flush(); });
    // Moved out before the call, so `ready` may call Open again without replacing the function
    // that is running.
    auto ready = std::move(BrowserStorage::Current().ready);
    if (ready) ready(kept != 0);
}

EMSCRIPTEN_KEEPALIVE void rivulet_storage_copied(char* problem) {
    auto& state = BrowserStorage::Current();
    // Must come before the Copy below, which would otherwise see a copy running and merely set
    // copyAgain.
    state.copying = false;
    if (problem)
        Log::Warning("Storage: the data folder could not be copied to IndexedDB (" +
                     BrowserStorage::Take(problem) + ")");
    // Also runs after a failure, but a failed copy is not tried again unless another request came
    // in meanwhile.
    if (state.copyAgain) BrowserStorage::Copy();
}

// `length` is a double: a file's size may be past what an int holds.
EMSCRIPTEN_KEEPALIVE void rivulet_storage_chosen(char* name, unsigned char* bytes, double length) {
    const std::string fileName = BrowserStorage::Take(name);
    auto& state = BrowserStorage::Current();
    if (!bytes || length > static_cast<double>(state.maxChosenBytes)) {
        // Covers both cases, as free accepts null.
        std::free(bytes);
        Log::Warning("Storage: " + fileName + " is " + std::to_string(static_cast<uint64_t>(length)) +
                     " bytes, more than such a file can be; it was not read");
        return;
    }
    // Built with an explicit length, so zero bytes inside the file survive.
    std::string contents(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    std::free(bytes);
    if (state.chosen) state.chosen(fileName, contents);
}

} // extern "C"
