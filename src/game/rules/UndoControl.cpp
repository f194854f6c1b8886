/*
 * Builds the undo button and keeps its visibility in step with the session. Update asks CanUndo
 * and ShowButton switches the button's object on or off to match. A click reaches OnUndo through
 * the subscription made in Start, and OnUndo asks the same question again before handing the
 * request to ConnectionManager.
 */
#include "game/rules/UndoControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/rules/GameManager.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {
namespace {

constexpr glm::vec4 kButtonColor{0.99f, 0.95f, 0.85f, 0.95f};
constexpr glm::vec4 kLabelColor{0.20f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec2 kButtonSize{150.0f, 60.0f};
constexpr glm::vec2 kMargin{28.0f, 28.0f};

} // namespace

UndoControl* UndoControl::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("UndoControl", parent);
    root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    auto* control = root->AddComponent<UndoControl>();

    engine::GameObject* buttonObject = engine::GameObject::Create("UndoButton", &root->transform);
    buttonObject->AddComponent<engine::RectTransform>()->Anchor({0.0f, 0.0f}, kButtonSize, kMargin);
    buttonObject->AddComponent<engine::UiImage>()->color = kButtonColor;
    control->button = buttonObject->AddComponent<engine::UiButton>();

    engine::GameObject* labelObject = engine::GameObject::Create("UndoLabel", &buttonObject->transform);
    labelObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = labelObject->AddComponent<engine::UiText>();
    label->text = "\u21B6 " + LanguageManager::Instance().GetTextValue("Undo");
    label->fontSize = 26.0f;
    label->color = kLabelColor;
    label->alignment = engine::TextAlignment::Center;
    label->verticalAlignment = engine::VerticalAlignment::Middle;

    // Hidden until an Update finds play running. The component sits on the root, which stays
    // active, so hiding the button does not switch off the object whose Update shows it again.
    buttonObject->SetActive(false);
    return control;
}

bool UndoControl::CanUndo() {
    const GameManager* session = GameManager::Instance();
    // The network is part of the condition because OnUndo uses its instance without a further
    // check.
    return session && session->gameRunning() && ConnectionManager::Instance();
}

void UndoControl::OnUndo() {
    // Visibility is refreshed only in Update, so play may have ended since the button was last
    // shown; the check is repeated at the click.
    if (!CanUndo()) return;
    ConnectionManager::Instance()->Undo();
}

void UndoControl::Start() {
    if (button) button->onClick.Subscribe(this, &UndoControl::OnUndo);
}

void UndoControl::Update() {
    ShowButton(CanUndo());
}

void UndoControl::OnDestroy() {
    if (button) button->onClick.Unsubscribe(this, &UndoControl::OnUndo);
}

void UndoControl::ShowButton(bool shown) {
    // SetActive is called just when the state differs, not on every Update.
    if (button && button->gameObject->ActiveSelf() != shown) button->gameObject->SetActive(shown);
}

} // namespace rivulet::game
