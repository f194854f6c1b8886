#pragma once
// Dresses a chapter's island in the shared chapter materials the tuning record names (its
// grass, its earth) and the menu's scenery material, sub-mesh by sub-mesh. Done when the
// island starts, since the record is not read while a scene is being built; sharing the
// materials by name lets the sky's fog and the seasons reach every island at once.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class ChapterMenuMaterials : public engine::Behaviour {
public:
    // The shared material of the scenery on the islands (trees, rocks, ponds, springs).
    static constexpr const char* kSceneryMaterial = "MenuScenery";

protected:
    void Start() override;
};

} // namespace rivulet::game
