/*
 * Loads libcurl while the program runs and hands out a table of the functions the client calls.
 * The first Get runs Open, which loads the library, looks up each function and initialises curl.
 * The result, good or bad, is kept for the rest of the process, so a failure is reported again on
 * later calls but not retried.
 */
#include "game/services/config/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace rivulet::game {
namespace {

// The soname of the ABI the headers describe; Debian's libcurl4 packages all provide it.
constexpr const char* kSoname = "libcurl.so.4";

// The cast is unchecked: the name must belong to the function whose type the target field has.
template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// calls may be used only when ok is true; otherwise problem says why.
struct Loaded {
    CurlLibrary calls;
    std::string problem;
    bool ok = false;
};

Loaded Open() {
    Loaded loaded;
    // Never closed: curl's global state lives until the process ends.
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Read once and kept, since dlerror clears its message when called.
        const char* reason = dlerror();
        loaded.problem = std::string("the HTTP library ") + kSoname + " cannot be loaded" +
                         (reason ? std::string(" (") + reason + ")" : std::string());
        return loaded;
    }
    CurlLibrary& calls = loaded.calls;
    const bool complete = Find(library, "curl_global_init", calls.globalInit) &&
                          Find(library, "curl_easy_init", calls.easyInit) &&
                          Find(library, "curl_easy_setopt", calls.easySetopt) &&
                          Find(library, "curl_easy_perform", calls.easyPerform) &&
                          Find(library, "curl_easy_getinfo", calls.easyGetinfo) &&
                          Find(library, "curl_easy_strerror", calls.easyStrerror) &&
                          Find(library, "curl_easy_cleanup", calls.easyCleanup);
    if (!complete) {
        loaded.problem = std::string("the HTTP library ") + kSoname + " lacks a function the game calls";
        return loaded;
    }
    // Comes before any other curl call, and call_once in Get keeps it to a single run.
    if (calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.problem = "the HTTP library did not start";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::Get(std::string& problem) {
    static std::once_flag once;
    static Loaded loaded;
    // Callers on other threads wait here until Open has finished.
    std::call_once(once, [] { loaded = Open(); });
    if (loaded.ok) return &loaded.calls;
    problem = loaded.problem;
    return nullptr;
}

} // namespace rivulet::game
