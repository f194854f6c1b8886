/*
 * Builds the board's pieces as object templates from a table of recipes. A recipe names the model,
 * the water surface, the exits and an extra part, and BuildPiece turns it into a tree of objects.
 * The water animation is the hub of that tree: the exits are entered in it, and the wheel, screw
 * and plume point to it. Meshes are cached by key and shared between copies. Inner templates are
 * found by the shape type's number, so the recipes must keep the order of that enum.
 */
#include "game/scenes/ShapeTemplates.h"
#include "game/tutorial/ShapeTutorialAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BorderShape.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/board/ShapeClick.h"
#include "game/board/ShapeMesh.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/BorderEndLook.h"
#include "game/scenes/ModelBuilder.h"
#include "game/scenes/ModelsChannels.h"
#include "game/scenes/ModelsDecor.h"
#include "game/scenes/ModelsWater.h"
#include "game/scenes/PieceGeometry.h"
#include "game/scenes/SprayLook.h"
#include "game/scenes/WaterfallTemplate.h"
#include "game/water_view/CornerWaterMeshAnim.h"
#include "game/water_view/CrossWaterMeshAnim.h"
#include "game/water_view/StraightLongWaterMeshAnim.h"
#include "game/water_view/StraightWaterMeshAnim.h"
#include "game/water_view/TeeWaterMeshAnim.h"
#include "game/water_view/WaterFedSpray.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/WaterMillSound.h"
#include "game/water_view/Watermill.h"

#include <functional>
#include <map>
#include <string>

namespace rivulet::game::ShapeTemplates {
namespace {

using engine::GameObject;
using engine::Transform;
using ModelsChannels::Look;
using PieceGeometry::kHalfCell;
using PieceGeometry::kWaterY;

enum class Surface { Straight, StraightLong, Corner, Tee, Cross };
enum class Extra { None, Watermill, Screw, Geyser, BorderEnds };

struct ExitPlace {
    int side; // 0..3: R0 (+z), R90 (+x), R180 (-z), R270 (-x) of the unturned piece
    ModuleConnectorType type;
};

struct Recipe {
    const char* name;
    ShapeTypeEnum type;
    // Called when a piece is built, not when the table is made, so a mesh is not made before a
    // piece needs it.
    std::function<std::shared_ptr<engine::Mesh>()> model;
    Surface surface;
    std::vector<ExitPlace> exits;
    Extra extra = Extra::None;
};

// The corner and tee surfaces are mounted a quarter turn back (see the header).
constexpr float kTurnedBack = -90.0f;

constexpr ModuleConnectorType R0 = ModuleConnectorType::R0;
constexpr ModuleConnectorType R90 = ModuleConnectorType::R90;
constexpr ModuleConnectorType R180 = ModuleConnectorType::R180;

const std::vector<ExitPlace> kStraightExits{{0, R0}, {2, R180}};
// The type belongs to the water surface's own frame, which is mounted a quarter turn back, so it
// runs one step ahead of the side: side 0 holds R90 and side 1 holds R180. On the tee, side 3
// wraps round to R0.
const std::vector<ExitPlace> kCornerExits{{0, R90}, {1, R180}};
const std::vector<ExitPlace> kTeeExits{{0, R90}, {1, R180}, {3, R0}};

// Models are the same for every copy of a template, so each is made once and shared.
std::shared_ptr<engine::Mesh> Cached(const std::string& key,
                                     const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    // The key alone decides: a second call with the same key gets the first mesh and its make is
    // not run, so different models need different keys. The map keeps its meshes until the program
    // ends. If make returns null, the next call tries again.
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    auto& mesh = meshes[key];
    if (!mesh) mesh = make();
    return mesh;
}

// Gathers several builder steps into one mesh, so a channel and its fixed frame, brackets or rocks
// are a single model. The parts that turn are separate objects.
std::shared_ptr<engine::Mesh> Decorated(const char* name, const std::function<void(ModelBuilder&)>& add) {
    return Cached(name, [&] {
        ModelBuilder builder;
        add(builder);
        return builder.Build(name);
    });
}

// The order matters: Inner takes a type's number less that of Straight as the index here, so a new
// recipe belongs where its type's number puts it. The list is static and not changed after it is
// made, which keeps the references held by the templates valid.
const std::vector<Recipe>& InnerRecipes() {
    static const std::vector<Recipe> recipes{
        {"Straight", ShapeTypeEnum::Straight,
         [] { return Cached("Straight", [] { return ModelsChannels::Straight(Look::Sand); }); },
         Surface::Straight, kStraightExits},
        {"Corner", ShapeTypeEnum::Corner,
         [] { return Cached("Corner", [] { return ModelsChannels::Corner(Look::Sand); }); }, Surface::Corner,
         kCornerExits},
        {"Tee", ShapeTypeEnum::Tee,
         [] { return Cached("Tee", [] { return ModelsChannels::Tee(Look::Sand); }); }, Surface::Tee,
         kTeeExits},
        {"StraightFixed", ShapeTypeEnum::StraightFixed,
         [] { return Cached("StraightFixed", [] { return ModelsChannels::Straight(Look::Stone); }); },
         Surface::Straight, kStraightExits},
        {"CornerFixed", ShapeTypeEnum::CornerFixed,
         [] { return Cached("CornerFixed", [] { return ModelsChannels::Corner(Look::Stone); }); },
         Surface::Corner, kCornerExits},
        {"TeeFixed", ShapeTypeEnum::TeeFixed,
         [] { return Cached("TeeFixed", [] { return ModelsChannels::Tee(Look::Stone); }); }, Surface::Tee,
         kTeeExits},
        {"Watermill", ShapeTypeEnum::Watermill,
         [] {
             return Decorated("Watermill", [](ModelBuilder& builder) {
                 ModelsChannels::AddStraight(builder, Look::Sand);
                 ModelsDecor::AddWatermillFrame(builder);
             });
         },
         Surface::Straight, kStraightExits, Extra::Watermill},
        {"Screw", ShapeTypeEnum::Screw,
         [] {
             return Decorated("Screw", [](ModelBuilder& builder) {
                 ModelsChannels::AddStraight(builder, Look::Sand);
                 ModelsDecor::AddScrewBrackets(builder);
             });
         },
         Surface::StraightLong, kStraightExits, Extra::Screw},
        {"Geyser", ShapeTypeEnum::Geyser,
         [] {
             // The basin carries the cross surface, but its exits are those of a straight piece,
             // so it has connectors at sides 0 and 2 alone.
             return Decorated("Geyser", [](ModelBuilder& builder) {
                 ModelsChannels::AddBasin(builder);
                 ModelsDecor::AddGeyserRocks(builder);
             });
         },
         Surface::Cross, kStraightExits, Extra::Geyser},
    };
    return recipes;
}

// Uses the same mesh key as the inner straight piece, so the two share one model; the BorderEnds
// extra and the border role set it apart.
const Recipe& BorderRecipe() {
    static const Recipe recipe{
        "BorderEnd",
        ShapeTypeEnum::Straight,
        [] { return Cached("Straight", [] { return ModelsChannels::Straight(Look::Sand); }); },
        Surface::Straight,
        kStraightExits,
        Extra::BorderEnds};
    return recipe;
}

// ---- parts ----

GameObject* AddModel(GameObject& root, const char* name, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material, bool castShadows = true) {
    GameObject* part = GameObject::Create(name, &root.transform);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetCastShadows(castShadows);
    return part;
}

// Must agree with SurfaceMesh, as the enum is all that pairs a mesh with its animation. A new
// Surface needs a case in both switches, and BuildPiece dereferences the animation without a null
// check.
WaterMeshAnim* AddSurfaceAnimation(GameObject& water, Surface surface) {
    switch (surface) {
    case Surface::Straight:
        return water.AddComponent<StraightWaterMeshAnim>();
    case Surface::StraightLong:
        return water.AddComponent<StraightLongWaterMeshAnim>();
    case Surface::Corner:
        return water.AddComponent<CornerWaterMeshAnim>();
    case Surface::Tee:
        return water.AddComponent<TeeWaterMeshAnim>();
    case Surface::Cross:
        return water.AddComponent<CrossWaterMeshAnim>();
    }
    return nullptr;
}

std::shared_ptr<engine::Mesh> SurfaceMesh(Surface surface) {
    switch (surface) {
    case Surface::Straight:
        return Cached("Water Straight", ModelsWater::StraightSurface);
    case Surface::StraightLong:
        return Cached("Water Straight Long", ModelsWater::StraightLongSurface);
    case Surface::Corner:
        return Cached("Water Corner", ModelsWater::CornerSurface);
    case Surface::Tee:
        return Cached("Water Tee", ModelsWater::TeeSurface);
    case Surface::Cross:
        return Cached("Water Basin", [] { return ModelsWater::CrossSurface(PieceGeometry::kBasinReach); });
    }
    return nullptr;
}

WaterMeshAnim* AddWater(GameObject& root, Surface surface) {
    GameObject* water = AddModel(root, "water", SurfaceMesh(surface), BoardMaterials::Water(), false);
    water->transform.SetLocalPosition({0.0f, kWaterY, 0.0f});
    // This turn, the exit tables and SideOfExitType must agree; changing one alone would put
    // connectors at the wrong sides.
    const bool turnedBack = surface == Surface::Corner || surface == Surface::Tee;
    water->transform.SetLocalEulerAngles({0.0f, turnedBack ? kTurnedBack : 0.0f, 0.0f});
    // Dry channels show no water; the events handler shows it when water starts to come in.
    water->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    water->AddComponent<WaterFillingAnimationsEventsHandler>();
    return AddSurfaceAnimation(*water, surface);
}

void AddShadow(GameObject& root) {
    GameObject* shadow = GameObject::Create("shadow", &root.transform);
    shadow->transform.SetLocalPosition({0.0f, 0.004f, 0.0f});
    // Lying flat, facing up.
    shadow->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sprite = shadow->AddComponent<engine::SpriteRenderer>();
    // One picture, made on first use and shared by the shadows of later pieces.
    static const std::shared_ptr<engine::Sprite> picture = ModelsDecor::GroundShadow();
    sprite->SetSprite(picture);
    sprite->SetSortingOrder(-10);
    sprite->SetCastShadows(false);
}

// Enters each connector in the surface's table under its type, not its side, while the object is
// named after the side: on a corner the object called exit R0 carries type R90. Slots without a
// listed exit are left as they were.
void AddExits(GameObject& root, const std::vector<ExitPlace>& exits, WaterMeshAnim& surface) {
    static constexpr const char* kNames[] = {"exit R0", "exit R90", "exit R180", "exit R270"};
    for (const ExitPlace& place : exits) {
        GameObject* object = GameObject::Create(kNames[place.side], &root.transform);
        const float yaw = 90.0f * static_cast<float>(place.side);
        // Turns the outward vector +z by the side's yaw: side 1 gives 90 degrees and so +x, half a
        // cell from the centre. The object gets the same yaw, so its own +z points out of the
        // piece.
        const glm::vec3 out =
            engine::Transform::FromEuler({0.0f, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, kHalfCell);
        object->transform.SetLocalPosition({out.x, kWaterY, out.z});
        object->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* exit = object->AddComponent<ModuleConnector>();
        exit->type = place.type;
        surface.moduleConnectors[static_cast<size_t>(ToInt(place.type))] = exit;
    }
}

// The wheel turns about x, across the channel, which runs along z between sides 0 and 2. The sound
// component goes on the root, not on the wheel.
void AddWatermillWheel(GameObject& root, WaterMeshAnim& water) {
    GameObject* wheel = AddModel(root, "wheel", Cached("Watermill Wheel", ModelsDecor::WatermillWheel),
                                 BoardMaterials::Channels());
    wheel->transform.SetLocalPosition({0.0f, ModelsDecor::kWheelAxleY, 0.0f});
    auto* mill = wheel->AddComponent<Watermill>();
    mill->rotationSpeed = {-140.0f, 0.0f, 0.0f};
    mill->water = &water;
    root.AddComponent<WaterMillSound>();
}

void AddScrewThread(GameObject& root, WaterMeshAnim& water) {
    GameObject* screw =
        AddModel(root, "screw", Cached("Screw Thread", ModelsDecor::ScrewThread), BoardMaterials::Channels());
    screw->transform.SetLocalPosition({0.0f, ModelsDecor::kScrewAxleY, 0.0f});
    // The mill wheel's component again, here turning about z, along the channel, and without the
    // sound.
    auto* turning = screw->AddComponent<Watermill>();
    turning->rotationSpeed = {0.0f, 0.0f, 220.0f};
    turning->water = &water;
}

void AddGeyserPlume(GameObject& root, WaterMeshAnim& water) {
    GameObject* plume = GameObject::Create("plume", &root.transform);
    plume->transform.SetLocalPosition({0.0f, ModelsDecor::kSpoutTopY, 0.0f});
    plume->transform.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // the emission axis points up
    SprayLook look;
    look.lifetime = {0.55f, 0.8f};
    look.speed = {1.3f, 1.8f};
    look.size = {0.04f, 0.08f};
    look.color = {0.86f, 0.96f, 1.0f, 0.85f};
    // Leaves room to spare: 70 a second living at most 0.8 seconds make about 56 at once.
    look.maxParticles = 120;
    look.radius = 0.02f;
    look.angle = 9.0f;
    look.rate = 70.0f;
    engine::ParticleSystem* spray = AddSpray(*plume, look);
    auto* feed = plume->AddComponent<WaterFedSpray>();
    feed->water = &water;
    feed->spray = spray;
}

// Both ends are built for each border piece and start inactive; BorderEndLook receives the two
// objects, so showing either needs no further building.
void AddBorderEnds(GameObject& root) {
    auto* look = root.AddComponent<BorderEndLook>();
    GameObject* spring =
        AddModel(root, "spring", Cached("Spring", ModelsDecor::Spring), BoardMaterials::Channels());
    GameObject* outlet =
        AddModel(root, "outlet", Cached("Outlet", ModelsDecor::Outlet), BoardMaterials::Channels());
    spring->SetActive(false);
    outlet->SetActive(false);
    look->spring = spring;
    look->outlet = outlet;
}

void AddExtra(GameObject& root, Extra extra, WaterMeshAnim& water) {
    switch (extra) {
    case Extra::Watermill:
        AddWatermillWheel(root, water);
        break;
    case Extra::Screw:
        AddScrewThread(root, water);
        break;
    case Extra::Geyser:
        AddGeyserPlume(root, water);
        break;
    case Extra::BorderEnds:
        AddBorderEnds(root);
        break;
    case Extra::None:
        break;
    }
}

void AddTapTarget(GameObject& root, Shape& shape) {
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->center = {0.0f, PieceGeometry::kWallTop * 0.5f, 0.0f};
    // One full cell wide and deep. Centred at half the wall height and 0.1 taller than the walls,
    // the box reaches 0.05 below the base and 0.05 above their top.
    collider->size = {1.0f, PieceGeometry::kWallTop + 0.1f, 1.0f};
    root.AddComponent<ShapeClick>()->shape = &shape;
}

enum class Role { Inner, Border, Decorative };

// A new Role needs a case here, since BuildPiece uses the result at once.
AbstractShape* AddPiece(GameObject& root, Role role) {
    switch (role) {
    case Role::Inner:
        return root.AddComponent<Shape>();
    case Role::Border:
        return root.AddComponent<BorderShape>();
    case Role::Decorative:
        return root.AddComponent<AbstractShape>();
    }
    return nullptr;
}

// The order of steps counts: the water must exist before the exits and the extras, which take it
// by reference. The piece gets its animation and filling last, when both are made.
GameObject* BuildPiece(const Recipe& recipe, Role role, Transform* parent) {
    GameObject* root = GameObject::Create(recipe.name, parent);
    AbstractShape* piece = AddPiece(*root, role);
    piece->ShapeType = recipe.type;

    GameObject* model = AddModel(*root, "mesh", recipe.model(), BoardMaterials::Channels());
    // The board draws it as part of its merged mesh.
    if (role != Role::Decorative) model->AddComponent<ShapeMesh>();
    WaterMeshAnim* water = AddWater(*root, recipe.surface);
    AddShadow(*root);
    AddExits(*root, recipe.exits, *water);
    AddExtra(*root, recipe.extra, *water);

    auto* filling = root->AddComponent<WaterFilling>();
    filling->waterfallTemplate = WaterfallTemplate::Get();
    piece->RefWaterAnim = water;
    piece->waterFilling = filling;
    // A piece that is not a Shape, such as the decorative one, skips this and so has no tap target
    // and no tutorial animation.
    if (auto* shape = dynamic_cast<Shape*>(piece)) {
        shape->meshFilter = model->GetComponent<engine::MeshFilter>();
        // The tutorial pulses the piece it designates.
        model->AddComponent<ShapeTutorialAnimator>();
        AddTapTarget(*root, *shape);
    }
    return root;
}

std::vector<engine::ObjectTemplate> MakeInnerTemplates() {
    std::vector<engine::ObjectTemplate> templates;
    // The captured reference is to an element of the static recipe list, not to a copy in the
    // loop, so it stays valid after this function returns.
    for (const Recipe& recipe : InnerRecipes())
        templates.emplace_back(
            recipe.name, [&recipe](Transform* parent) { return BuildPiece(recipe, Role::Inner, parent); });
    return templates;
}

} // namespace

const std::vector<engine::ObjectTemplate>& AllInner() {
    static const std::vector<engine::ObjectTemplate> templates = MakeInnerTemplates();
    return templates;
}

const engine::ObjectTemplate& Inner(ShapeTypeEnum type) {
    static const engine::ObjectTemplate none;
    // Straight gives 0 and the last of the nine recipes 8. A type numbered before Straight gives a
    // negative index and one beyond the table 9 or more; both get the empty template.
    const int index = ToInt(type) - ToInt(ShapeTypeEnum::Straight);
    if (index < 0 || index >= static_cast<int>(AllInner().size())) return none;
    return AllInner()[static_cast<size_t>(index)];
}

const engine::ObjectTemplate& BorderEnd() {
    static const engine::ObjectTemplate border{BorderRecipe().name, [](Transform* parent) {
                                                   return BuildPiece(BorderRecipe(), Role::Border, parent);
                                               }};
    return border;
}

const engine::ObjectTemplate& Decorative() {
    // Static, so the template's function can use it without a capture. The type is StraightFixed,
    // but the model is the sand one shared with the inner straight piece.
    static const Recipe recipe{
        "DecorativeStraight", ShapeTypeEnum::StraightFixed,
        [] { return Cached("Straight", [] { return ModelsChannels::Straight(Look::Sand); }); },
        Surface::Straight, kStraightExits};
    static const engine::ObjectTemplate decorative{
        recipe.name, [](Transform* parent) { return BuildPiece(recipe, Role::Decorative, parent); }};
    return decorative;
}

// Goes the opposite way to the exit tables: from a connector's type to the side of the unturned
// piece where it sits.
int SideOfExitType(ShapeTypeEnum shape, ModuleConnectorType type) {
    const bool turnedBack = shape == ShapeTypeEnum::Corner || shape == ShapeTypeEnum::CornerFixed ||
                            shape == ShapeTypeEnum::Tee || shape == ShapeTypeEnum::TeeFixed;
    // Adding 3 modulo 4 is a quarter turn back: on a corner R90 gives (1 + 3) % 4 = 0, and on a
    // tee R0 gives (0 + 3) % 4 = 3, as in the tables. For other shapes side and type are the same
    // number.
    return (ToInt(type) + (turnedBack ? 3 : 0)) % 4;
}

} // namespace rivulet::game::ShapeTemplates
