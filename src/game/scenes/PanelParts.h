#pragma once
// The parts the menu's panels are built of (the cloud saves, the settings): a canvas with a
// shade over the menu and the card, lines of text and the pill buttons, all placed from the
// card's top edge.

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {
class GameObject;
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game::PanelParts {

struct Frame {
    engine::GameObject* root = nullptr; // the canvas, over the menu
    engine::GameObject* card = nullptr; // `size` large in its middle
};
// A canvas of `sortOrder` with the shade that keeps the pointer off the menu, and the card.
Frame Build(const std::string& name, int sortOrder, glm::vec2 size);

// A line of text, its middle `y` below the card's top and `x` right of its middle.
engine::UiText* Line(engine::GameObject& card, const std::string& name, float y, glm::vec2 size,
                     float fontSize, glm::vec4 color, float x = 0.0f);
// A text button: a pill with its label, answering `action`; coral when `primary`.
engine::UiButton* PillButton(engine::GameObject& card, const std::string& name, glm::vec2 at, glm::vec2 size,
                             bool primary, std::function<void()> action, engine::UiText** label = nullptr);
// A small button with a sign for its label.
engine::UiButton* SignButton(engine::GameObject& card, const std::string& name, const char* sign,
                             glm::vec2 at, float size, std::function<void()> action);
// A pill button whose label is the text of key `key` in the current language.
engine::UiButton* KeyButton(engine::GameObject& card, const std::string& key, glm::vec2 at, float width,
                            bool primary, std::function<void()> action);
// Keeps `text` in the current language's text of `key`.
void Localized(engine::UiText* text, const std::string& key);

// The height of a panel's buttons.
inline constexpr float kButtonHeight = 46.0f;

} // namespace rivulet::game::PanelParts
