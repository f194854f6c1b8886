#include "game/core/RecordFormat.h"

#include <charconv>

namespace rivulet::game {

std::string FormatNumber(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

std::string FormatVector(const glm::vec3& vector) {
    return "(" + FormatNumber(vector.x) + ", " + FormatNumber(vector.y) + ", " + FormatNumber(vector.z) + ")";
}

} // namespace rivulet::game
