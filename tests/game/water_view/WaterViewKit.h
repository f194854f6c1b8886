#pragma once
// Single pieces of the game's own templates in a headless world, with a water network that
// only counts fills (it has no board), for the water presentation's tests.

#include "game/core/Enums.h"
#include "support/TestWorld.h"

#include <glm/vec3.hpp>
#include <vector>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {
class ConnectionManager;
class ModuleConnector;
class WaterFilling;
class WaterFillingAnimationsEventsHandler;
class WaterMeshAnim;
} // namespace rivulet::game

namespace rivulet::testing {

struct LonePiece {
    engine::GameObject* root = nullptr;
    game::WaterMeshAnim* surface = nullptr;
    game::WaterFilling* filling = nullptr;
    game::WaterFillingAnimationsEventsHandler* handler = nullptr;
    std::vector<game::ModuleConnector*> exits; // in hierarchy order

    // The exit whose `type` is `type`; null when the piece has none.
    game::ModuleConnector* Exit(game::ModuleConnectorType type) const;
    // Heights of the surface's vertices as the mesh shows them.
    std::vector<float> MeshHeights() const;
    bool SurfaceShown() const;
};

class WaterViewWorld {
public:
    explicit WaterViewWorld(float frameTime = 1.0f / 60.0f);

    TestWorld test;
    game::ConnectionManager* network = nullptr;

    // A copy of the game's template for `type`, started (one frame stepped).
    LonePiece Make(game::ShapeTypeEnum type, glm::vec3 position = glm::vec3(0.0f));
    // The exit's water state set as the network sets it, then a fill through the driver.
    void FillThrough(LonePiece& piece, game::ModuleConnector* exit, bool slow);
};

} // namespace rivulet::testing
