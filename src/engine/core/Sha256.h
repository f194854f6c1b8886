#pragma once
// The SHA-256 digest (FIPS 180-4) of a byte string, in plain C++ for the desktop and the
// browser alike: the save file's digests are a few kilobytes at most, too little for a
// crypto library's speed to matter, and not loading one keeps the game's start and its
// resident memory smaller.

#include <array>
#include <cstdint>
#include <string_view>

namespace rivulet::engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes);

} // namespace rivulet::engine
