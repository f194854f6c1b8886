#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

#include <emscripten.h>

namespace rivulet::engine {
namespace {

// A new tab that cannot reach back into the game's page. With noopener the browser hands
// back no window whether it opened one or not, so there is nothing to check.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

} // namespace

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsWellFormed(url)) {
        Log::Warning("Not opening \"" + url + "\": not a URL");
        return false;
    }
    OpenInNewTab(url.c_str());
    Log::Info("Opened " + url + " in a new tab");
    return true;
}

} // namespace rivulet::engine
