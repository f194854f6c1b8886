#pragma once
// SHA-256 (FIPS 180-4) in plain C++, for the browser build, which has no OpenSSL. Kept apart
// from the platform's Sha256 so that the desktop tests can hold it against OpenSSL's.

#include <array>
#include <cstdint>
#include <string_view>

namespace rivulet::engine::web {

std::array<uint8_t, 32> Sha256Blocks(std::string_view bytes);

} // namespace rivulet::engine::web
