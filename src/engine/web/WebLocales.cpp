/*
 * Asks the browser for the user's languages through one JavaScript call and splits the
 * newline-joined answer into a list, keeping the browser's order.
 */
#include "engine/core/DeviceLocale.h"

#include <cstdlib>
#include <emscripten.h>
#include <sstream>

namespace rivulet::engine::DeviceLocale {
namespace {

// The browser's languages, most preferred first, one a line ("de-DE\nen").
EM_JS(char*, BrowserLanguages, (), {
    const languages = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                          : [navigator.language || ""];
    return allocateUTF8(languages.join("\n"));
});

} // namespace

std::vector<std::string> SystemLocales() {
    char* text = BrowserLanguages();
    std::istringstream lines(text ? text : "");
    // allocateUTF8 took this memory from the C heap, so it is freed here; the stream already holds
    // its own copy.
    std::free(text);
    std::vector<std::string> codes;
    // A browser that names no language yields an empty list, not a list with an empty code.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) codes.push_back(line);
    return codes;
}

} // namespace rivulet::engine::DeviceLocale
