#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

// Renderers between OnEnable and OnDisable, of every world, in enabling order; kept so
// that a drawn frame need not walk every object of the world.
std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

std::vector<Renderer*> Renderer::AllRenderers(const World& world) {
    std::vector<Renderer*> renderers;
    for (Renderer* renderer : EnabledRenderers())
        if (&renderer->gameObject->GetWorld() == &world) renderers.push_back(renderer);
    return renderers;
}

// A world torn down without disabling its objects must not leave dangling entries.
Renderer::~Renderer() {
    std::erase(EnabledRenderers(), this);
}

void Renderer::OnEnable() {
    EnabledRenderers().push_back(this);
    Changed();
}

void Renderer::OnDisable() {
    std::erase(EnabledRenderers(), this);
    Changed();
}

void Renderer::Changed() {
    if (gameObject) gameObject->GetWorld().MarkVisualChange();
}

void Renderer::SetCastShadows(bool cast) {
    castShadows_ = cast;
    Changed();
}

void Renderer::SetReceiveShadows(bool receive) {
    receiveShadows_ = receive;
    Changed();
}

void Renderer::SetSortingOrder(int order) {
    sortingOrder_ = order;
    Changed();
}

DrawItem Renderer::MakeItem() const {
    DrawItem item;
    item.castShadows = castShadows_;
    item.receiveShadows = receiveShadows_;
    item.sortingOrder = sortingOrder_;
    item.owner = this;
    return item;
}

} // namespace rivulet::engine
