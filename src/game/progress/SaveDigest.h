#pragma once
// The sidecar beside the save file (<save>.digest): the SHA-256 digests of the save files
// this game wrote, the current one and the kept previous one. A save whose digest is not
// listed was changed by something other than the game (a flipped bit, a cut, a hand), even
// when it still reads as progress. The save file itself stays exactly the format peers read;
// the digest never goes inside it.
//
// Text form, one line per digest: "sha256 <64 hex digits>".

#include <set>
#include <string>
#include <string_view>

namespace rivulet::game {

class SaveDigest {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 4096;

    // The lowercase hex SHA-256 of `bytes`.
    static std::string Of(std::string_view bytes);
    // The digests listed in a sidecar's text; lines that are not digests are ignored.
    static std::set<std::string> Parse(std::string_view text);
    static std::string Format(const std::set<std::string>& digests);
};

} // namespace rivulet::game
