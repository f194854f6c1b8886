/*
 * Requests the warm-up once on waking; an unset collection is skipped.
 */
#include "game/power/ShaderVariantsLoader.h"

namespace rivulet::game {

void ShaderVariantsLoader::Awake() {
    if (shaderVariantCollection && !shaderVariantCollection->IsWarmedUp()) shaderVariantCollection->WarmUp();
}

} // namespace rivulet::game
