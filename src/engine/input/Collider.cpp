/*
 * Keeps one process-wide list of colliders, joined on enable, and filters it on each query by
 * world and live state, dropping dead and disabled entries on the way.
 */
#include "engine/input/Collider.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

std::vector<Ref<Collider>>& Registry() {
    static std::vector<Ref<Collider>> colliders;
    return colliders;
}

} // namespace

void Collider::OnEnable() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
}

void Collider::OnDisable() {}

std::vector<Collider*> Collider::Live(const World& world) {
    std::erase_if(Registry(), [](const Ref<Collider>& entry) {
        if (!entry) return true;
        if (entry->IsActiveAndEnabled()) return false;
        // Clearing the flag lets a later OnEnable add the collider again; one switched off and on
        // between two queries keeps its place.
        entry->registered_ = false;
        return true;
    });
    std::vector<Collider*> live;
    for (const Ref<Collider>& entry : Registry()) {
        Collider* collider = entry.get();
        if (!collider || &collider->gameObject->GetWorld() != &world) continue;
        if (collider->gameObject->IsPendingDestroy() || !collider->IsActiveAndEnabled()) continue;
        live.push_back(collider);
    }
    return live;
}

} // namespace rivulet::engine
