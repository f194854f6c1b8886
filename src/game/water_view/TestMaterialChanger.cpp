/*
 * Start launches a routine that sleeps, then gathers its targets and repaints them in two groups.
 * FindMeshes refills the three member lists from the world, and ChangeMaterials flattens them into
 * plain renderer lists that live only for that call. Because the search happens after the delay,
 * pieces and scenery made in the meantime are included.
 */
#include "game/water_view/TestMaterialChanger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/ShapeMesh.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"
#include "game/water_view/MeshOptimizer.h"

namespace rivulet::game {

void TestMaterialChanger::Start() {
    StartRoutine(ChangeLater());
}

engine::Routine TestMaterialChanger::ChangeLater() {
    co_await engine::Seconds{kDelay};
    ChangeMaterials();
}

void TestMaterialChanger::FindMeshes() {
    engine::World& world = gameObject->GetWorld();
    // Cleared first so that a repeated call does not list the same objects twice.
    _shapes.clear();
    for (ShapeMesh* shape : world.FindObjectsOfType<ShapeMesh>(true))
        _shapes.emplace_back(shape);
    _environment.clear();
    for (MeshOptimizer* optimizer : world.FindObjectsOfType<MeshOptimizer>(true))
        _environment.emplace_back(optimizer);
    _meshRenderer.clear();
    const GameManager* session = Session();
    // Without a session or a scenery object this list stays empty, and only the merged models
    // count as environment.
    if (engine::GameObject* scenery = session ? session->Environment.get() : nullptr)
        for (engine::MeshRenderer* renderer : scenery->GetComponentsInChildren<engine::MeshRenderer>(true))
            _meshRenderer.emplace_back(renderer);
}

void TestMaterialChanger::ChangeMaterials() {
    FindMeshes();
    std::vector<engine::MeshRenderer*> arcways;
    if (const BoardManager* board = BoardManager::Instance(); board && board->boardHolder())
        if (auto* holder = board->boardHolder()->gameObject->GetComponent<engine::MeshRenderer>())
            arcways.push_back(holder);
    for (const engine::Ref<ShapeMesh>& shape : _shapes)
        if (shape && shape->meshRenderer) arcways.push_back(shape->meshRenderer.get());
    std::vector<engine::MeshRenderer*> environment;
    for (const engine::Ref<MeshOptimizer>& optimizer : _environment)
        if (optimizer && optimizer->meshRenderer) environment.push_back(optimizer->meshRenderer.get());
    for (const engine::Ref<engine::MeshRenderer>& renderer : _meshRenderer)
        if (renderer) environment.push_back(renderer.get());
    // A renderer found in both lists ends up with changeToEnvironment, when that is set, because
    // it is applied second.
    ChangeMaterialAt(arcways, changeToArcways);
    ChangeMaterialAt(environment, changeToEnvironment);
}

void TestMaterialChanger::ChangeMaterialAt(const std::vector<engine::MeshRenderer*>& renderers,
                                           const std::shared_ptr<engine::Material>& material) {
    // An unset material leaves its whole group as it is, so one group can be tried alone.
    if (!material) return;
    for (engine::MeshRenderer* renderer : renderers)
        renderer->SetSharedMaterial(material);
}

} // namespace rivulet::game
