/*
 * Prefers the text's own font over the default one.
 */
#include "engine/ui/UiText.h"

namespace rivulet::engine {

std::shared_ptr<const Font> UiText::EffectiveFont() const {
    return font ? font : Font::Default();
}

} // namespace rivulet::engine
