/*
 * Registers the design room as a scene built on the same playfield code as a level. Build makes
 * the playfield first, then hands its board, network and session to a DesignRoom, adds the prop
 * templates, and last attaches a panel that points at that room. Prop only describes an object;
 * its mesh and renderer are created when the template is invoked.
 */
#include "game/scenes/DesignRoomScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/board/BoardManager.h"
#include "game/design/DesignRoom.h"
#include "game/design/DesignRoomPanel.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/water/ConnectionManager.h"

#include <string>

namespace rivulet::game::DesignRoomScene {
namespace {

// Low prisms that a designer may scatter over free places to try a board's look.
engine::ObjectTemplate Prop(const std::string& name, int sides, float radius, float height, glm::vec4 color) {
    // Captured by copy, since the template lives on after Prop has returned and its parameters are
    // gone.
    return engine::ObjectTemplate(name, [=](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Primitives::Prism(sides, radius, height, color));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::BuiltinMaterials::Default());
        return object;
    });
}

void Build(engine::Scene&) {
    const LevelScene::Playfield playfield = LevelScene::BuildPlayfield(true);
    engine::GameObject* object = engine::GameObject::Create("DesignRoom");
    auto* room = object->AddComponent<DesignRoom>();
    room->board = playfield.board;
    room->network = playfield.network;
    room->session = playfield.session;
    room->scenery = {Prop("Stone", 6, 0.22f, 0.16f, {0.72f, 0.70f, 0.66f, 1.0f}),
                     Prop("Shrub", 8, 0.2f, 0.34f, {0.45f, 0.66f, 0.38f, 1.0f})};
    object->AddComponent<DesignRoomPanel>()->room = room;
}

} // namespace

void Register(engine::SceneManager& scenes) {
    // Only hands over Build under the scene's tag; the room itself is made when Build is called.
    scenes.Register(std::string(Tags::SCENE_GENERATION_ROOM), Build);
}

} // namespace rivulet::game::DesignRoomScene
