/*
 * Copies raw pointers out of the owning list, so a caller's loop survives changes to roots_ during
 * destruction.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace rivulet::engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_)
        roots.push_back(root.get());
    return roots;
}

} // namespace rivulet::engine
