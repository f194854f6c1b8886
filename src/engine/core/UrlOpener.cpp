/*
 * Holds the process-wide URL opener, falling back to the system's when none is installed, and the
 * form check the recording opener applies before storing a URL.
 */
#include "engine/core/UrlOpener.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

std::shared_ptr<UrlOpener>& Installed() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

bool IsSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

} // namespace

UrlOpener& UrlOpener::Current() {
    if (!Installed()) Installed() = std::make_shared<SystemUrlOpener>();
    return *Installed();
}

// A reference taken from Current() earlier stays valid only while someone else still owns that
// opener.
void UrlOpener::Install(std::shared_ptr<UrlOpener> opener) {
    Installed() = std::move(opener);
}

bool UrlOpener::IsWellFormed(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 || colon + 3 == url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    const bool letterFirst = (scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z');
    if (!letterFirst || !std::all_of(scheme.begin(), scheme.end(), IsSchemeCharacter)) return false;
    // Bytes from 0x80 up fail either way: negative where char is signed, too large where it is
    // not.
    return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsWellFormed(url)) return false;
    opened.push_back(url);
    return true;
}

} // namespace rivulet::engine
