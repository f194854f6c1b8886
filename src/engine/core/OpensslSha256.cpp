/*
 * Computes the SHA-256 digest of a byte string with one OpenSSL call, returning 32 raw bytes.
 */
#include "engine/core/Sha256.h"

#include <openssl/evp.h>

namespace rivulet::engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
    std::array<uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

} // namespace rivulet::engine
