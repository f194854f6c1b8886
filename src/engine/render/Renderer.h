#pragma once
// The base of every component that draws: mesh renderers, sprites, 3D text, particles.
// An active, enabled renderer draws every frame; disabling it (or its object) hides it.
// Derived classes that override OnEnable/OnDisable call these first.

#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"

#include <vector>

namespace rivulet::engine {

class World;

class Renderer : public Component {
public:
    ~Renderer() override;

    // The active, enabled renderers of `world`, in the order they were enabled.
    static std::vector<Renderer*> AllRenderers(const World& world);

    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast);
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive);
    // Orders transparent draws before distance does (sprites, text): lower first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Appends what to draw for `view`. Called once per camera per drawn frame.
    virtual void CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Marks the world's picture as changed.
    void Changed();
    // Fills the shared fields of an item from this renderer's settings.
    DrawItem MakeItem() const;

private:
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    int sortingOrder_ = 0;
};

} // namespace rivulet::engine
