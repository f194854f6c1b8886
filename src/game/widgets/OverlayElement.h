#pragma once
// The overlay builders' one way to place an element: `size` units large, its centre
// `offset` away from the point `anchor` of its parent (both in the parent's 0..1 frame), so
// that it grows and shrinks about its middle.

#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {
class GameObject;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

engine::GameObject* OverlayElement(const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                                   glm::vec2 size, glm::vec2 offset);

// A text on `object`, centred in its element both ways.
engine::UiText* OverlayText(engine::GameObject& object, float size, glm::vec4 color);

} // namespace rivulet::game
