/*
 * Finds the overlay element under a pointer by walking the drawing order backwards, last canvas
 * and last element first, so the first catch is the topmost. Layouts are made for the one query;
 * the hit holds object pointers, which do not depend on them.
 */
#include "engine/ui/CanvasRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiButton.h"

namespace rivulet::engine {
namespace {

bool Catches(const CanvasElement& element, glm::vec2 pixel) {
    // The interactable flag is left out on purpose of the rule: a disabled button still shields
    // what lies behind it.
    if (!element.blocksRaycasts || !element.pixels.Contains(pixel)) return false;
    const Graphic* graphic = element.object->GetComponent<Graphic>();
    return graphic && graphic->IsEnabled() && graphic->raycastTarget;
}

GameObject* ReceiverOf(GameObject& element, const GameObject& canvasRoot) {
    for (GameObject* at = &element; at; at = at->ParentObject()) {
        if (at->GetComponent<UiButton>()) return at;
        // Tested after the button check, so a button on the canvas root counts but one above it
        // does not.
        if (at == &canvasRoot) break;
    }
    return &element;
}

} // namespace

CanvasRaycaster::Hit CanvasRaycaster::Raycast(const World& world, glm::vec2 pixel, glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const CanvasLayout layout(**canvas, screen);
        const auto& elements = layout.Elements();
        for (auto element = elements.rbegin(); element != elements.rend(); ++element)
            if (Catches(*element, pixel))
                return {element->object, ReceiverOf(*element->object, *(*canvas)->gameObject)};
    }
    return {};
}

GameObject* CanvasRaycaster::PointerTarget(const World& world, glm::vec2 pixel) {
    return Raycast(world, pixel, glm::vec2(Screen::Size())).receiver;
}

} // namespace rivulet::engine
