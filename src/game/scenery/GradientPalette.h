#pragma once
// The three sky colours of one chapter's menu background, top to bottom.

#include <glm/vec4.hpp>

namespace rivulet::game {

struct GradientPalette {
    glm::vec4 colorTop{1.0f};
    glm::vec4 colorMid{1.0f};
    glm::vec4 colorBot{1.0f};
};

} // namespace rivulet::game
