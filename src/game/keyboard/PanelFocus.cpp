/*
 * Lets the focus move over the buttons of an overlay panel and draws a ring as a child of the
 * focused one. The outermost canvas above the panel gives both its priority and the layout from
 * which Targets takes each button's place on screen. The panel is live while that list is not
 * empty, and the base scope then sends it keys and back. The ring object is made on first use and
 * afterwards moved from button to button.
 */
#include "game/keyboard/PanelFocus.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/widgets/SpriteLibrary.h"

#include <algorithm>

namespace rivulet::game {

const engine::Canvas* PanelFocus::RootCanvas() const {
    const engine::Canvas* found = nullptr;
    // The walk goes on to the top of the tree without stopping at the first canvas, so a nested
    // canvas gives way to the outermost.
    for (const engine::Transform* at = transform; at; at = at->Parent())
        if (const auto* canvas = at->gameObject->GetComponent<engine::Canvas>()) found = canvas;
    return found;
}

int PanelFocus::Priority() const {
    const engine::Canvas* canvas = RootCanvas();
    // A canvas with sort order 5 gives 1005; without a canvas the panel stands at 1000.
    return kOverlayPriority + (canvas ? canvas->sortOrder : 0);
}

bool PanelFocus::Live() const {
    // This lays out the whole canvas to find the targets; the base scope keeps the answer for the
    // frame, so that its own checks do not repeat the work.
    return gameObject->ActiveInHierarchy() && !Targets().empty();
}

std::vector<FocusScope::Target> PanelFocus::Targets() const {
    std::vector<Target> targets;
    const engine::Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled() || !gameObject->ActiveInHierarchy()) return targets;
    const engine::CanvasLayout layout(*canvas, glm::vec2(engine::Screen::Size()));
    for (engine::UiButton* button : gameObject->GetComponentsInChildren<engine::UiButton>()) {
        if (!button->IsInteractable()) continue;
        const engine::CanvasElement* element = layout.Find(button->gameObject);
        if (!element) continue;
        const glm::vec2 size = element->pixels.max - element->pixels.min;
        // Under a pixel either way there is nothing to see or press yet.
        if (size.x < 1.0f || size.y < 1.0f) continue;
        // The centre of the button stands for it when moves compare positions.
        targets.push_back({button->gameObject, (element->pixels.min + element->pixels.max) * 0.5f});
    }
    return targets;
}

int PanelFocus::DefaultTarget(const std::vector<Target>& targets) const {
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const Target& target) {
        return preferred && target.object == preferred->gameObject;
    });
    // A preferred button that cannot be pressed now is not in the list, so the first target takes
    // its place.
    return found != targets.end() ? static_cast<int>(found - targets.begin()) : 0;
}

bool PanelFocus::OnKey(const engine::InputSystem::KeyPress& press) {
    if (press.ctrl) return false;
    for (const Shortcut& shortcut : shortcuts) {
        engine::UiButton* button = shortcut.button.get();
        // An entry whose button cannot be pressed is passed over, so a later entry with the same
        // key still gets its chance.
        if (shortcut.key != press.key || !button || !button->IsInteractable()) continue;
        // The focus is set before the press because the press may close the panel, which clears
        // the focus; setting it afterwards would bring the old one back.
        Focus(button->gameObject);
        Activate(*button->gameObject);
        return true;
    }
    return false;
}

bool PanelFocus::OnBack() {
    if (!onBack) return false;
    onBack();
    return true;
}

// ---- the ring ----

void PanelFocus::PlaceRing(engine::GameObject* target) {
    if (!target) {
        if (ring_ && ring_->ActiveSelf()) ring_->SetActive(false);
        return;
    }
    // The ring is fitted only when the focus reaches another button. As that button's child it
    // then follows it without further work.
    if (!ring_ || ringTarget_.get() != target) MakeRing(*target);
    if (ring_ && !ring_->ActiveSelf()) ring_->SetActive(true);
}

void PanelFocus::MakeRing(engine::GameObject& target) {
    const engine::Canvas* canvas = RootCanvas();
    if (!canvas) return;
    const engine::CanvasLayout layout(*canvas, glm::vec2(engine::Screen::Size()));
    const engine::CanvasElement* element = layout.Find(&target);
    // Leaving before ringTarget_ is set lets PlaceRing try again on the next frame.
    if (!element) return;
    // The ring scales with its button, so it is made for the button's own size.
    const glm::vec2 size =
        (element->rect.max - element->rect.min) / glm::max(element->scale, glm::vec2(1e-4f));
    if (!ring_) {
        ring_ = engine::GameObject::Create(kRingName, &target.transform);
        // The negative inset pushes the ring 7 units beyond each edge of the button.
        ring_->AddComponent<engine::RectTransform>()->Stretch(-kRingMargin);
        // The ring covers its button, so it must not catch the pointer in the button's place.
        ring_->AddComponent<engine::UiImage>()->raycastTarget = false;
    } else {
        ring_->transform.SetParent(&target.transform, false);
    }
    // Drawn over the button's own pictures and label.
    ring_->transform.SetAsLastSibling();
    // The sprite is chosen by the ring's outer size: a button of 100 by 40 asks for 114 by 54, the
    // margin counted on both sides.
    ring_->GetComponent<engine::UiImage>()->SetSprite(
        SpriteLibrary::Get(SpriteLibrary::UiFocusRingName(size + glm::vec2(2.0f * kRingMargin))));
    ringTarget_ = &target;
}

} // namespace rivulet::game
