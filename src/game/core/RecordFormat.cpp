#include "game/core/RecordFormat.h"

#include <charconv>

namespace rivulet::game {

std::string FormatNumber(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

std::string FormatVector(const glm::vec3& vector) {
    // Appended piece by piece: g++ 12 at -O2 takes `"(" + std::string` for an overlapping
    // copy (a false -Wrestrict).
    std::string text = "(";
    text += FormatNumber(vector.x);
    text += ", ";
    text += FormatNumber(vector.y);
    text += ", ";
    text += FormatNumber(vector.z);
    text += ")";
    return text;
}

} // namespace rivulet::game
