/*
 * Spells each number through the engine's ShortestText, so a vector's components read exactly like
 * single numbers in a message.
 */
#include "game/core/RecordFormat.h"

#include "engine/core/FloatText.h"

namespace rivulet::game {

std::string FormatNumber(float value) {
    return engine::ShortestText(value);
}

std::string FormatVector(const glm::vec3& vector) {
    return "(" + FormatNumber(vector.x) + ", " + FormatNumber(vector.y) + ", " + FormatNumber(vector.z) + ")";
}

} // namespace rivulet::game
