/*
 * Checks a URL's form, then hands it to SDL and logs the outcome; true means SDL took the request,
 * not that a page loaded.
 */
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

#include <SDL.h>

namespace rivulet::engine {

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsWellFormed(url)) {
        Log::Warning("Not opening \"" + url + "\": not a URL");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("Opened " + url);
    return true;
}

} // namespace rivulet::engine
