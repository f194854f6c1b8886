/*
 * Builds a canvas with a single text and copies each message of the cloud save's DebugMessageEvent
 * into it, replacing the one before. The wanted flag is only stored here: Build does not test it,
 * so the caller must.
 */
#include "game/services/UIScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/progress/PlayGamesScript.h"
#include "game/widgets/MenuArt.h"

namespace rivulet::game {
namespace {

engine::Ref<UIScript> instance;
bool wanted = false;
constexpr int kSortOrder = 1002; // over the fader and the notices: it must show during fades

} // namespace

UIScript* UIScript::Instance() {
    return instance.get();
}

bool UIScript::IsWanted() {
    return wanted;
}

void UIScript::SetWanted(bool wantedNow) {
    wanted = wantedNow;
}

UIScript* UIScript::Build() {
    engine::GameObject* object = engine::GameObject::Create("Status line");
    object->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    engine::GameObject* line = engine::GameObject::Create("Status", &object->transform);
    auto* rect = line->AddComponent<engine::RectTransform>();
    // The anchors span the parent's bottom edge, so the width in sizeDelta is relative to it: on a
    // canvas 1280 units wide the line is 1256 wide, with 12 free on each side.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = {-24.0f, 30.0f};
    rect->anchoredPosition = {0.0f, 6.0f};
    auto* text = line->AddComponent<engine::UiText>();
    text->fontSize = 18.0f;
    text->color = MenuArt::kMutedInk;
    text->wrap = false;
    auto* script = object->AddComponent<UIScript>();
    // Set only after the component exists, so OnDebugMessage tests it before use.
    script->statusTxt = text;
    return script;
}

void UIScript::Awake() {
    instance = this;
    // The cloud save is looked for only here; if it does not exist yet, the line stays without
    // messages. The reference is kept so that OnDestroy unsubscribes from the same object.
    if (PlayGamesScript* cloud = PlayGamesScript::Instance()) {
        cloud_ = cloud;
        cloud->DebugMessageEvent.Subscribe(this, &UIScript::OnDebugMessage);
    }
}

void UIScript::OnDestroy() {
    if (PlayGamesScript* cloud = cloud_.get())
        cloud->DebugMessageEvent.Unsubscribe(this, &UIScript::OnDebugMessage);
    // A newer line may have taken the place already, and it must not be cleared by the old one's
    // end.
    if (instance.get() == this) instance.Reset();
}

void UIScript::OnDebugMessage(const std::string& text) {
    if (statusTxt) statusTxt->text = text;
}

} // namespace rivulet::game
