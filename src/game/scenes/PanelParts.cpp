/*
 * Builds menu panels from overlay elements: Build makes the canvas, shade and card, and the other
 * functions hang texts and buttons on that card. SignButton and KeyButton both go through
 * PillButton and use its `label` output to set their own text afterwards. Distances below the
 * card's top come in as positive numbers and are negated here, because the offsets run upwards.
 */
#include "game/scenes/PanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/widgets/FitUiText.h"
#include "game/widgets/LocalizedUiText.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/OverlayElement.h"
#include "game/widgets/SpriteLibrary.h"

namespace rivulet::game::PanelParts {
namespace {

constexpr glm::vec4 kShade{0.16f, 0.20f, 0.30f, 0.45f};

} // namespace

Frame Build(const std::string& name, int sortOrder, glm::vec2 size) {
    auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    engine::GameObject& root = *canvas->gameObject;
    engine::GameObject* shade = OverlayElement("Shade", root, {0.5f, 0.5f}, {10.0f, 10.0f}, {});
    // The shade must fill the whole canvas, not its nominal 10 by 10, to cover the menu around the
    // card.
    shade->GetComponent<engine::RectTransform>()->Stretch();
    shade->AddComponent<engine::UiImage>()->color = kShade;
    engine::GameObject* card = OverlayElement("Card", root, {0.5f, 0.5f}, size, {});
    card->AddComponent<engine::UiImage>()->SetSprite(SpriteLibrary::Get("ui_panel"));
    return {&root, card};
}

engine::UiText* Line(engine::GameObject& card, const std::string& name, float y, glm::vec2 size,
                     float fontSize, glm::vec4 color, float x) {
    engine::GameObject* object = OverlayElement(name, card, {0.5f, 1.0f}, size, {x, -y});
    return OverlayText(*object, fontSize, color);
}

engine::UiButton* PillButton(engine::GameObject& card, const std::string& name, glm::vec2 at, glm::vec2 size,
                             bool primary, std::function<void()> action, engine::UiText** label) {
    // A button at {0, 60} gets the offset {0, -60} from the middle of the card's top edge.
    engine::GameObject* object = OverlayElement(name, card, {0.5f, 1.0f}, size, {at.x, -at.y});
    auto* image = object->AddComponent<engine::UiImage>();
    image->SetSprite(SpriteLibrary::Get(primary ? "ui_pill_primary" : "ui_pill"));
    auto* button = object->AddComponent<engine::UiButton>();
    button->targetGraphic = image;
    button->onClick.Subscribe(std::move(action));
    // The label keeps clear of the pill's rounded ends: a 200 by 46 pill leaves it 176 by 42.
    engine::GameObject* text =
        OverlayElement("Label", *object, {0.5f, 0.5f}, size - glm::vec2(24.0f, 4.0f), {});
    engine::UiText* written = OverlayText(*text, 20.0f, primary ? MenuArt::kCream : MenuArt::kInk);
    written->wrap = false;
    auto* fit = text->AddComponent<FitUiText>();
    fit->maxSize = 20.0f;
    fit->minSize = 14.0f;
    // The label is handed out still without text, so a caller of PillButton has to fill it.
    if (label) *label = written;
    return button;
}

engine::UiButton* SignButton(engine::GameObject& card, const std::string& name, const char* sign,
                             glm::vec2 at, float size, std::function<void()> action) {
    engine::UiText* label = nullptr;
    engine::UiButton* button =
        PillButton(card, name, at, {size, kButtonHeight}, false, std::move(action), &label);
    label->text = sign;
    label->fontSize = 26.0f;
    // PillButton capped the fitter at 20, so the cap has to rise together with the font size.
    label->gameObject->GetComponent<FitUiText>()->maxSize = 26.0f;
    return button;
}

void Localized(engine::UiText* text, const std::string& key) {
    text->gameObject->AddComponent<LocalizedUiText>()->key = key;
}

engine::UiButton* KeyButton(engine::GameObject& card, const std::string& key, glm::vec2 at, float width,
                            bool primary, std::function<void()> action) {
    engine::UiText* label = nullptr;
    // The key serves twice, as the object's name and as the label's text key.
    engine::UiButton* button =
        PillButton(card, key, at, {width, kButtonHeight}, primary, std::move(action), &label);
    Localized(label, key);
    return button;
}

} // namespace rivulet::game::PanelParts
