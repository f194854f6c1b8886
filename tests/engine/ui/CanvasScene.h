#pragma once
// Builds overlay trees for the UI tests: canvases and anchored elements with images.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace rivulet::engine::testing {

inline Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
    auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

// An element pinned at `anchor` of its parent with its pivot there too.
inline GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 offset = glm::vec2(0.0f)) {
    GameObject* element = GameObject::Create(name, &parent->transform);
    element->AddComponent<RectTransform>()->Anchor(anchor, size, offset);
    return element;
}

inline GameObject* ImageElement(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 offset = glm::vec2(0.0f)) {
    GameObject* element = Element(name, parent, anchor, size, offset);
    element->AddComponent<UiImage>();
    return element;
}

} // namespace rivulet::engine::testing
