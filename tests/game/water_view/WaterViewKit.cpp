/*
 * Sets up water pieces for tests and reads back what their surfaces show. The constructor puts a
 * ConnectionManager in the world first; Make then copies a shape template, gathers pointers to its
 * water parts and steps one frame. FillThrough starts a fill on such a piece, and MeshHeights and
 * SurfaceShown read the result. A LonePiece holds plain pointers and owns none of the objects.
 */
#include "game/water_view/WaterViewKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/AbstractShape.h"
#include "game/board/ModuleConnector.h"
#include "game/scenes/ShapeTemplates.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::testing {

game::ModuleConnector* LonePiece::Exit(game::ModuleConnectorType type) const {
    for (game::ModuleConnector* exit : exits)
        if (exit->type == type) return exit;
    return nullptr;
}

std::vector<float> LonePiece::MeshHeights() const {
    std::vector<float> heights;
    for (const glm::vec3& vertex : surface->mesh->Vertices())
        heights.push_back(vertex.y);
    return heights;
}

bool LonePiece::SurfaceShown() const {
    return surface->GetComponent<engine::MeshRenderer>()->IsEnabled();
}

WaterViewWorld::WaterViewWorld(float frameTime) : test(frameTime) {
    network = engine::GameObject::Create("Network")->AddComponent<game::ConnectionManager>();
}

LonePiece WaterViewWorld::Make(game::ShapeTypeEnum type, glm::vec3 position) {
    LonePiece piece;
    piece.root = engine::Instantiate(game::ShapeTemplates::Inner(type), position, glm::quat(1, 0, 0, 0));
    auto* shape = piece.root->GetComponent<game::AbstractShape>();
    piece.surface = shape->RefWaterAnim.get();
    piece.filling = shape->waterFilling.get();
    piece.handler = piece.surface->GetComponent<game::WaterFillingAnimationsEventsHandler>();
    piece.exits = shape->GetExits();
    // The frame runs before the piece is handed out, so tests begin with components that have
    // started.
    test.Step();
    return piece;
}

void WaterViewWorld::FillThrough(LonePiece& piece, game::ModuleConnector* exit, bool slow) {
    // The state goes on before the fill call, so the driver already finds the exit turned on.
    exit->WaterState = game::WaterStateEnum::WaterTurnOn;
    piece.filling->FillFromConnector(exit, slow);
}

} // namespace rivulet::testing
