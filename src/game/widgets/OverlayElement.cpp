#include "game/widgets/OverlayElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace rivulet::game {

engine::GameObject* OverlayElement(const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                                   glm::vec2 size, glm::vec2 offset) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->Anchor(anchor, size, offset);
    rect->pivot = glm::vec2(0.5f);
    return object;
}

engine::UiText* OverlayText(engine::GameObject& object, float size, glm::vec4 color) {
    auto* text = object.AddComponent<engine::UiText>();
    text->fontSize = size;
    text->color = color;
    text->alignment = engine::TextAlignment::Center;
    text->verticalAlignment = engine::VerticalAlignment::Middle;
    return text;
}

} // namespace rivulet::game
