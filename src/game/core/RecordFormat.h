#pragma once
// Numbers and vectors as record messages show them: each number in its shortest spelling.

#include <glm/vec3.hpp>

#include <string>

namespace rivulet::game {

std::string FormatNumber(float value);             // 0.05f gives "0.05", 2.0f gives "2"
std::string FormatVector(const glm::vec3& vector); // "(x, y, z)"

} // namespace rivulet::game
