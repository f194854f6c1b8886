/*
 * Folds together the enabled groups from an object up to its topmost ancestor, including several
 * on one object. Nothing is cached, so a changed group counts at the next call; with no group at
 * all the answers are alpha 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {
namespace {

template <class Visit> void ForEachGroupAbove(const GameObject& object, Visit visit) {
    for (const GameObject* at = &object; at; at = at->ParentObject())
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>())
            if (group->IsEnabled()) visit(*group);
}

} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) {
        // NaN is tested first because clamp would let it through and spoil the whole product.
        alpha *= std::isnan(group.alpha) ? 0.0f : std::clamp(group.alpha, 0.0f, 1.0f);
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

} // namespace rivulet::engine
