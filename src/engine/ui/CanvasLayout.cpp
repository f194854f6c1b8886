/*
 * Works out the rectangles and inherited group settings of a canvas's active objects in one walk
 * down the tree, all within the constructor. Parents are stored before their children and siblings
 * in order, which is also the order of drawing. The result is a snapshot with plain pointers to
 * the objects, so it must not outlive them or be kept across changes to the tree.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {
namespace {

// A negative scale mirrors an element and swaps its corners; this restores min below max.
CanvasRect Ordered(glm::vec2 a, glm::vec2 b) {
    return {glm::min(a, b), glm::max(a, b)};
}

// Must follow the same rule as CanvasGroup::EffectiveAlpha, so that both ways of asking agree.
float Alpha(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

CanvasLayout::CanvasLayout(const Canvas& canvas, glm::vec2 screen)
    : canvas_(&canvas), screen_(screen), scaleFactor_(canvas.ScaleFactor(screen)) {
    GameObject& root = *canvas.gameObject;
    // An inactive root leaves the list empty, and Find then returns null.
    if (!root.ActiveInHierarchy()) return;
    const CanvasRect rootRect = canvas.RootRect(screen);
    const Inherited inherited = Apply(root, Inherited{});
    // The root always fills the canvas: its own RectTransform and scale are not read, only its
    // groups.
    elements_.push_back({&root, rootRect, canvas.ToScreen(rootRect, screen), glm::vec2(1.0f), inherited.alpha,
                         inherited.interactable, inherited.blocksRaycasts});
    for (Transform* child : root.transform.Children())
        if (child->gameObject->ActiveSelf()) LayOut(*child->gameObject, rootRect, Frame{}, inherited);
}

const CanvasElement* CanvasLayout::Find(const GameObject* object) const {
    const auto found =
        std::find_if(elements_.begin(), elements_.end(),
                     [object](const CanvasElement& element) { return element.object == object; });
    // The pointer leads into elements_ and lasts only as long as this layout does.
    return found != elements_.end() ? &*found : nullptr;
}

void CanvasLayout::LayOut(GameObject& object, const CanvasRect& parentRect, const Frame& parentFrame,
                          Inherited inherited) {
    const RectTransform* placement = object.GetComponent<RectTransform>();
    // An object without a RectTransform fills its parent's rectangle and turns to its centre as
    // pivot.
    const CanvasRect local = placement ? placement->Place(parentRect) : parentRect;
    const glm::vec2 pivot = placement ? local.PointAt(placement->pivot) : local.Center();

    // The Transform moves the element and scales it about its pivot; children inherit both.
    const glm::vec2 move = glm::vec2(object.transform.LocalPosition());
    const glm::vec2 scale = glm::vec2(object.transform.LocalScale());
    // The offset is chosen so that the pivot ends at pivot + move: with pivot 100, scale 2 and
    // move 10 it is -90, which sends 100 to 110 and 120 to 150.
    const Frame own{scale, pivot + move - pivot * scale};
    // The object's own scale and offset apply first, then the parent's, so the own offset is
    // scaled by the parent too.
    const Frame frame{own.scale * parentFrame.scale, own.offset * parentFrame.scale + parentFrame.offset};

    inherited = Apply(object, inherited);
    const CanvasRect rect = Ordered(frame.Apply(local.min), frame.Apply(local.max));
    elements_.push_back({&object, rect, canvas_->ToScreen(rect, screen_), frame.scale, inherited.alpha,
                         inherited.interactable, inherited.blocksRaycasts});

    // Children are placed in `local`, the rectangle before any Transform, because `frame` already
    // carries the moves and scales; passing `rect` would apply them twice.
    for (Transform* child : object.transform.Children())
        if (child->gameObject->ActiveSelf()) LayOut(*child->gameObject, local, frame, inherited);
}

CanvasLayout::Inherited CanvasLayout::Apply(const GameObject& object, Inherited inherited) const {
    // `inherited` is a copy, so a group affects its own subtree and not the siblings beside it.
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled()) continue;
        inherited.alpha *= Alpha(group->alpha);
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    return inherited;
}

} // namespace rivulet::engine
