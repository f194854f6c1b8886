#pragma once
// A test aid for judging materials in a running level: ten seconds after it starts it gives
// the board, every piece model and every merged scenery model the `changeToArcways` or
// `changeToEnvironment` material.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace rivulet::engine {
class Material;
class MeshRenderer;
class Renderer;
} // namespace rivulet::engine

namespace rivulet::game {

class MeshOptimizer;
class ShapeMesh;

class TestMaterialChanger : public engine::Behaviour {
public:
    static constexpr float kDelay = 10.0f;

    std::shared_ptr<engine::Material> changeToArcways;
    std::shared_ptr<engine::Material> changeToEnvironment;
    std::vector<engine::Ref<ShapeMesh>> _shapes;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderer; // the level's scenery
    std::vector<engine::Ref<MeshOptimizer>> _environment;

    // The board holder's renderer and every piece model get changeToArcways; every merged
    // scenery model and every renderer of the level's scenery (inactive ones too) get
    // changeToEnvironment. All as shared materials.
    void ChangeMaterials();
    // Finds the piece models, the merged scenery models and the scenery's renderers.
    void FindMeshes();
    static void ChangeMaterialAt(const std::vector<engine::MeshRenderer*>& renderers,
                                 const std::shared_ptr<engine::Material>& material);

protected:
    void Start() override;

private:
    engine::Routine ChangeLater();
};

} // namespace rivulet::game
