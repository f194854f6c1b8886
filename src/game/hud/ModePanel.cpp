/*
 * Builds the panel's object tree, finds it a place beside the board and hides it between a level's
 * end and a restart. Create wires the sign templates and both indicators into one root turned to
 * the camera; Start then places that root and subscribes to the session. Placement begins from a
 * spot worked out from the board's size alone, then tries shifts along z until the face hides no
 * pool. The static placement methods need no panel, so the same sums can be asked for before one
 * exists.
 */
#include "game/hud/ModePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/camera/StockView.h"
#include "game/hud/GameModeSigns.h"
#include "game/hud/IndicatorModels.h"
#include "game/hud/StepsIndicator.h"
#include "game/hud/WaterIndicator.h"
#include "game/rules/GameManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace rivulet::game {
namespace {

constexpr glm::vec4 kCounterColor{0.20f, 0.27f, 0.33f, 1.0f};
constexpr float kCounterHeight = 0.46f;
// The sign above, the indicator of the mode below it: a narrow column that fits beside the
// widest board the level camera frames.
constexpr float kSignHeight = 0.45f;
constexpr float kIndicatorHeight = -0.45f;
// Half the panel's width: the water bar is its widest part.
constexpr float kHalfWidth = IndicatorModels::kBarLength * 0.5f + 0.1f;
// The bar gives 1.3 * 0.5 + 0.1 = 0.75, just the face's reach to either side, so a longer bar
// stops the build until kFaceMin and kFaceMax grow with it.
static_assert(ModePanel::kFaceMax.x >= kHalfWidth && -ModePanel::kFaceMin.x >= kHalfWidth);
// The face reaches from the badge's foot to the sign's top.
static_assert(ModePanel::kFaceMax.y >= kSignHeight + IndicatorModels::kSignRadius);
static_assert(-ModePanel::kFaceMin.y >= -kIndicatorHeight + IndicatorModels::kBadgeRadius);

// Turned as the camera is, so the panel's faces look straight at the player.
glm::quat FacingCamera() {
    return engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f});
}

// Signs, badge, trough and bar all pass through here and share one material, so changing that
// material on one of them changes the look of them all.
engine::GameObject* Model(const std::string& name, engine::Transform* parent,
                          std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(IndicatorModels::Material());
    return object;
}

// Takes the mesh builder rather than a mesh, so the geometry is made when the template is run,
// anew each time. The lambda holds its own copies of the name and the pointer because it outlives
// this call.
engine::ObjectTemplate SignTemplate(const std::string& name, std::shared_ptr<engine::Mesh> (*mesh)()) {
    return engine::ObjectTemplate(name, [name, mesh](engine::Transform* parent) {
        engine::GameObject* sign = Model(name, parent, mesh());
        // A sign keeps its template's own rotation when it is placed.
        sign->transform.SetLocalRotation(FacingCamera());
        return sign;
    });
}

StepsIndicator* MakeStepsIndicator(engine::Transform* panel) {
    engine::GameObject* object = engine::GameObject::Create("StepsIndicator", panel);
    object->transform.SetLocalPosition({0.0f, kIndicatorHeight, 0.0f});
    auto* indicator = object->AddComponent<StepsIndicator>();
    Model("Badge", &object->transform, IndicatorModels::Badge());
    engine::GameObject* counterObject = engine::GameObject::Create("Counter", &object->transform);
    // The badge's front lies at z 0 and faces -z, so this sets the number just in front of it.
    counterObject->transform.SetLocalPosition({0.0f, 0.0f, -0.01f});
    auto* counter = counterObject->AddComponent<engine::TextMesh>();
    counter->SetCharacterSize(kCounterHeight);
    counter->SetColor(kCounterColor);
    counter->SetAnchor(engine::TextAnchor::MiddleCenter);
    indicator->counter = counter;
    return indicator;
}

WaterIndicator* MakeWaterIndicator(engine::Transform* panel) {
    engine::GameObject* object = engine::GameObject::Create("WaterIndicator", panel);
    // The bar grows from its own origin, so the object stands at the left end: from -0.65 the full
    // 1.3 reaches 0.65, centred on the panel.
    object->transform.SetLocalPosition({-IndicatorModels::kBarLength * 0.5f, kIndicatorHeight, 0.0f});
    auto* indicator = object->AddComponent<WaterIndicator>();
    Model("Trough", &object->transform, IndicatorModels::Trough());
    // The bar's length runs along its own z, turned to run along the panel.
    engine::GameObject* bar = Model("Bar", &object->transform, IndicatorModels::Bar());
    // The bar is 0.06 deep about its origin; moved back by half of that, its front is level with
    // the trough's rim at z 0.
    bar->transform.SetLocalPosition({0.0f, 0.0f, 0.03f});
    bar->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    indicator->waterIndicator = &bar->transform;
    return indicator;
}

} // namespace

ModePanel* ModePanel::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("ModePanel", parent);
    root->transform.SetLocalRotation(FacingCamera());
    auto* panel = root->AddComponent<ModePanel>();

    engine::GameObject* signsObject = engine::GameObject::Create("ModeSign", &root->transform);
    signsObject->transform.SetLocalPosition({0.0f, kSignHeight, 0.0f});
    auto* signs = signsObject->AddComponent<GameModeSigns>();
    signs->stepsSignTemplate = SignTemplate("StepsSign", &IndicatorModels::TurnSign);
    signs->waterSignTemplate = SignTemplate("WaterSign", &IndicatorModels::DropletSign);
    signs->unlimitedSignTemplate = SignTemplate("UnlimitedSign", &IndicatorModels::UnlimitedSign);
    panel->signs = signs;
    panel->stepsIndicator = MakeStepsIndicator(&root->transform);
    panel->waterIndicator = MakeWaterIndicator(&root->transform);
    return panel;
}

void ModePanel::Start() {
    PlaceBesideBoard();
    if (GameManager* session = GameManager::Instance()) {
        // Kept so that OnDestroy unsubscribes from the session used here, and from none if there
        // was none.
        session_ = session;
        session->GameWinEvent.Subscribe(this, &ModePanel::Hide);
        session->GameLoseEvent.Subscribe(this, &ModePanel::Hide);
        session->RestartEvent.Subscribe(this, &ModePanel::Show);
    }
}

void ModePanel::OnDestroy() {
    if (GameManager* session = session_.get()) {
        session->GameWinEvent.Unsubscribe(this, &ModePanel::Hide);
        session->GameLoseEvent.Unsubscribe(this, &ModePanel::Hide);
        session->RestartEvent.Unsubscribe(this, &ModePanel::Show);
    }
}

// The indicators go on counting unseen: only what draws is switched.
void ModePanel::SetShown(bool shown) {
    for (engine::Renderer* part : gameObject->GetComponentsInChildren<engine::Renderer>(true))
        part->SetEnabled(shown);
}

void ModePanel::PlaceBesideBoard() {
    const BoardManager* board = BoardManager::Instance();
    if (!board || !board->level()) return;
    transform->SetPosition(PositionBeside(*board));
}

// Searches the whole current world for the level's end connectors, so the result depends on the
// pieces standing there now, not on a board passed to the caller.
std::vector<glm::vec3> ModePanel::Pools() {
    std::vector<glm::vec3> pools;
    for (const ModuleConnector* end : engine::World::Current().FindObjectsOfType<ModuleConnector>()) {
        if (!end->IsStarter && !end->IsFinal) continue;
        const glm::vec3 opening = end->transform->Position();
        const AbstractShape* piece = end->Piece();
        // The way out runs from the piece's centre to its opening, flattened to the ground. With
        // the piece at x 5 and the opening at x 5.5, the pool lies at 5.5 + 1.6 = 7.1. Without a
        // piece, or with both at one spot, there is no direction to normalise and the opening
        // itself stands in.
        glm::vec3 outward = piece ? opening - piece->transform->Position() : glm::vec3(0.0f);
        outward.y = 0.0f;
        const float length = glm::length(outward);
        pools.push_back(length > 1e-4f ? opening + outward / length * kPoolDistance : opening);
    }
    return pools;
}

// Measures the point along the panel's own right and up axes and ignores the depth between them,
// since what lies behind the face is hidden too. The face is widened by kPoolReach on each side,
// so across must lie between -1.8 and 1.8, and up between -1.92 and 1.82.
bool ModePanel::Covers(glm::vec3 panelAt, glm::vec3 point) {
    const glm::quat facing = FacingCamera();
    const glm::vec3 d = point - panelAt;
    const float across = glm::dot(d, facing * glm::vec3(1, 0, 0));
    const float up = glm::dot(d, facing * glm::vec3(0, 1, 0));
    return across > kFaceMin.x - kPoolReach && across < kFaceMax.x + kPoolReach &&
           up > kFaceMin.y - kPoolReach && up < kFaceMax.y + kPoolReach;
}

glm::vec3 ModePanel::PositionBeside(const BoardManager& board) {
    const glm::vec3 planned = PositionBeside(board.columns, board.rows);
    // The spring and the outlets open into pools beside the board; one on the board's right
    // would sit under the panel, so the panel steps along the side, half a cell at a time,
    // to the nearest place that leaves them all in view.
    const std::vector<glm::vec3> pools = Pools();
    const float reach = static_cast<float>(board.rows) * 0.5f + 1.0f;
    // The offsets run 0, -0.5, 0.5, -1, 1 and so on, so the first clear place is also the nearest.
    // Six rows give a reach of 4; the step to -4.5 ends the search and the planned place is used
    // even though a pool is covered.
    for (int step = 0;; ++step) {
        const float offset = 0.5f * static_cast<float>((step + 1) / 2) * (step % 2 == 1 ? -1.0f : 1.0f);
        if (offset > reach || offset < -reach) return planned;
        const glm::vec3 at = planned + glm::vec3(0.0f, 0.0f, offset);
        if (std::none_of(pools.begin(), pools.end(), [&](glm::vec3 pool) { return Covers(at, pool); }))
            return at;
    }
}

glm::vec3 ModePanel::PositionBeside(int columns, int rows) {
    // Cell centres run from -1 to columns (the border ring) before the board's alignment.
    const glm::vec3 shift = BoardManager::AlignmentFor(columns, rows);
    const float rightEdge = static_cast<float>(columns) + 0.5f - shift.x;
    const float upperHalf = static_cast<float>(rows) * 0.5f - shift.z;
    // The border's last centre is at columns and its edge half a cell on, so six columns put the
    // panel's centre at 6.5 + 0.6 + 0.75 = 7.85, less the shift.
    return {rightEdge + kBoardGap + kHalfWidth, 0.3f, upperHalf};
}

std::array<glm::vec3, 4> ModePanel::CornersBeside(const BoardManager& board) {
    return CornersAt(PositionBeside(board));
}

// Knows no pools, so these corners can differ along z from those of the built board.
std::array<glm::vec3, 4> ModePanel::CornersBeside(int columns, int rows) {
    return CornersAt(PositionBeside(columns, rows));
}

// The order is lower left, lower right, upper left, upper right: rows, not a loop around the face.
std::array<glm::vec3, 4> ModePanel::CornersAt(glm::vec3 at) {
    const glm::quat facing = FacingCamera();
    return {at + facing * glm::vec3(kFaceMin.x, kFaceMin.y, 0.0f),
            at + facing * glm::vec3(kFaceMax.x, kFaceMin.y, 0.0f),
            at + facing * glm::vec3(kFaceMin.x, kFaceMax.y, 0.0f),
            at + facing * glm::vec3(kFaceMax.x, kFaceMax.y, 0.0f)};
}

} // namespace rivulet::game
