#pragma once
// The SHA-256 digest of a byte string: OpenSSL's on the desktop, the browser build's own in
// a page (the same 32 bytes either way).

#include <array>
#include <cstdint>
#include <string_view>

namespace rivulet::engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes);

} // namespace rivulet::engine
