/*
 * Hands out waterfalls from a per-template stack and makes one only when no live one waits. Pools
 * are registered by template name in a process-wide map; GetObject takes waterfalls off the stack
 * and AddObject puts them back.
 */
#include "game/water_view/WaterfallsPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/water_view/Waterfall.h"

#include <map>
#include <string>

namespace rivulet::game {
namespace {

// One pool per waterfall template, found by the template's name (names identify templates).
std::map<std::string, engine::Ref<WaterfallsPool>>& PoolsByTemplate() {
    static std::map<std::string, engine::Ref<WaterfallsPool>> pools;
    return pools;
}

} // namespace

WaterfallsPool* WaterfallsPool::FindPool(const std::string& templateName) {
    const auto found = PoolsByTemplate().find(templateName);
    // A pool that has been destroyed leaves its entry behind, and its reference then reads null
    // like a missing one.
    return found == PoolsByTemplate().end() ? nullptr : found->second.get();
}

WaterfallsPool* WaterfallsPool::GetPool(const engine::ObjectTemplate& waterfallTemplate) {
    engine::GameObject* holder = engine::GameObject::Create(waterfallTemplate.Name() + " Pool");
    holder->GetWorld().DontDestroyOnLoad(holder);
    auto* pool = holder->AddComponent<WaterfallsPool>();
    pool->objectTemplate = waterfallTemplate;
    PoolsByTemplate()[waterfallTemplate.Name()] = pool;
    return pool;
}

Waterfall* WaterfallsPool::GetObject() {
    while (!availableWaterfalls.empty()) {
        Waterfall* waiting = availableWaterfalls.back().get();
        availableWaterfalls.pop_back();
        // One that went with an unloaded scene is simply forgotten.
        if (!waiting || waiting->gameObject->IsPendingDestroy()) continue;
        waiting->gameObject->SetActive(true);
        return waiting;
    }
    engine::GameObject* copy = engine::Instantiate(objectTemplate, transform);
    auto* waterfall = copy ? copy->GetComponent<Waterfall>() : nullptr;
    if (!waterfall) {
        if (copy) engine::DestroyImmediate(copy);
        return nullptr;
    }
    // Without this link ReturnToPool would destroy the waterfall instead of bringing it back.
    waterfall->SetPool(this);
    ++made_;
    return waterfall;
}

void WaterfallsPool::AddObject(Waterfall* waterfall) {
    // Moves it out of the level's hierarchy, so it outlives the scene. A waterfall may be handed
    // in only once per use, since a second entry would hand it out twice.
    waterfall->transform->SetParent(transform, false);
    availableWaterfalls.push_back(waterfall);
}

} // namespace rivulet::game
