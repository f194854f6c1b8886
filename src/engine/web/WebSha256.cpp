/*
 * Computes the engine's SHA-256 digests by handing the bytes to web::Sha256Blocks.
 */
#include "engine/core/Sha256.h"
#include "engine/web/Sha256Blocks.h"

namespace rivulet::engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
    return web::Sha256Blocks(bytes);
}

} // namespace rivulet::engine
