/*
 * Writes a float as the shortest decimal text that reads back as the same value.
 */
#include "engine/core/FloatText.h"

#include <charconv>

namespace rivulet::engine {

std::string ShortestText(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

} // namespace rivulet::engine
