/*
 * Turns bytes into a hex digest and converts a set of such digests to and from the sidecar's
 * lines. Format writes what Parse accepts, both using the same prefix.
 */
#include "game/progress/SaveDigest.h"

#include "engine/core/Sha256.h"

#include <array>
#include <sstream>

namespace rivulet::game {
namespace {

constexpr std::string_view kPrefix = "sha256 ";
constexpr size_t kHexDigits = 64;

// Uppercase digits are refused, since Of writes only lowercase and digests are compared as text.
bool IsHexDigest(std::string_view text) {
    if (text.size() != kHexDigits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string SaveDigest::Of(std::string_view bytes) {
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : engine::Sha256(bytes)) {
        // High half first: the byte 0xA7 becomes "a7".
        text += hex[byte >> 4];
        text += hex[byte & 0x0F];
    }
    return text;
}

std::set<std::string> SaveDigest::Parse(std::string_view text) {
    std::set<std::string> digests;
    while (!text.empty()) {
        // Without a newline find gives npos, so min makes the rest of the text the last line.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The second min keeps the cut within the text when no newline follows the last line.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(kPrefix) && IsHexDigest(line.substr(kPrefix.size())))
            digests.emplace(line.substr(kPrefix.size()));
    }
    return digests;
}

std::string SaveDigest::Format(const std::set<std::string>& digests) {
    std::string text;
    for (const std::string& digest : digests)
        text += std::string(kPrefix) + digest + "\n";
    return text;
}

} // namespace rivulet::game
