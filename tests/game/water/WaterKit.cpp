/*
 * Builds pieces that hold water and the scene that watches water move through them. A piece gets
 * its channel from its type, and its exits are placed and labelled so that the surface's tables
 * and the board's sides agree. The scene installs these pieces as cell templates before a test
 * loads its level, then logs the network's events in the order they are raised. Tests start the
 * water, step until it settles, and look exits up by where they stand on the board, so the answers
 * follow a piece as it turns.
 */
#include "game/water/WaterKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/CornerWaterMeshAnim.h"
#include "game/water_view/StraightWaterMeshAnim.h"
#include "game/water_view/TeeWaterMeshAnim.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"
#include "game/water_view/Waterfall.h"

#include <cmath>
#include <memory>

namespace rivulet::testing {

using game::ModuleConnectorType;
using game::ShapeTypeEnum;

namespace {

enum class Surface { Straight, Corner, Tee };

// A channel: its surface, its open sides on the unturned piece, and the turn of the surface's
// own frame against the piece (a surface's tables name its exits in its own frame).
struct Channel {
    Surface surface;
    std::vector<int> sides; // board sides of the unturned piece, in template order
    int surfaceTurn;        // quarter turns from the surface's frame to the piece's
};

// Sides count quarter turns from +z: 0 is +z, 1 is +x, 2 is -z and 3 is -x. Types without a case
// here, the specials among them, get a straight channel.
Channel ChannelOf(ShapeTypeEnum type) {
    switch (type) {
    case ShapeTypeEnum::Corner:
    case ShapeTypeEnum::CornerFixed:
        return {Surface::Corner, {0, 1}, 3}; // the surface's R90 and R180 edges face +z and +x
    case ShapeTypeEnum::Tee:
    case ShapeTypeEnum::TeeFixed:
        return {Surface::Tee, {0, 1, 3}, 3}; // R90, R180 and R0 face +z, +x and -x
    default:
        return {Surface::Straight, {0, 2}, 0};
    }
}

// The double remainder keeps negative sides in range, since -1 % 4 is -1 in C++: -1 gives index 3.
// Exits lie half a cell from the centre, slightly raised.
glm::vec3 SideOffset(int side) {
    static const glm::vec3 offsets[] = {
        {0.0f, 0.05f, 0.5f}, {0.5f, 0.05f, 0.0f}, {0.0f, 0.05f, -0.5f}, {-0.5f, 0.05f, 0.0f}};
    return offsets[((side % 4) + 4) % 4];
}

// A row of points at height 0, so any rise comes from the surface's own work. The colours start
// with zero alpha, and there is one for each vertex.
std::shared_ptr<engine::Mesh> FlatMesh(int vertexCount) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<glm::vec3> vertices;
    for (int v = 0; v < vertexCount; ++v)
        vertices.emplace_back(0.02f * static_cast<float>(v), 0.0f, 0.0f);
    mesh->SetVertices(vertices);
    mesh->SetColors(
        std::vector<glm::vec4>(static_cast<std::size_t>(vertexCount), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)));
    return mesh;
}

game::WaterMeshAnim* AddSurface(engine::GameObject& water, Surface surface) {
    switch (surface) {
    case Surface::Corner:
        return water.AddComponent<game::CornerWaterMeshAnim>();
    case Surface::Tee:
        return water.AddComponent<game::TeeWaterMeshAnim>();
    case Surface::Straight:
        break;
    }
    return water.AddComponent<game::StraightWaterMeshAnim>();
}

// The mesh must have as many vertices as the surface's tables address. A corner shares the
// straight's count; the tee has its own.
int VertexCountOf(Surface surface) {
    return surface == Surface::Tee ? game::TeeWaterMeshAnim::kVertexCount
                                   : game::StraightWaterMeshAnim::kVertexCount;
}

engine::GameObject* BuildWetPiece(const std::string& name, ShapeTypeEnum type, bool border,
                                  engine::Transform* parent) {
    const Channel channel = ChannelOf(type);
    const PieceFrame frame = BuildPieceFrame(name, type, border, parent);
    engine::GameObject* root = frame.root;
    game::AbstractShape* piece = frame.piece;

    // The channel holds the water and the exits, so each exit finds the piece's water beside it.
    engine::GameObject* holder = engine::GameObject::Create("Channel", &root->transform);
    // Turning the holder carries the surface and its exits together, so exits can be placed in the
    // surface's frame and still end up on the right board side.
    holder->transform.SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(channel.surfaceTurn), 0.0f});
    auto* filling = holder->AddComponent<game::WaterFilling>();
    filling->waterfallTemplate = KitWaterfall();

    engine::GameObject* water = engine::GameObject::Create("Water", &holder->transform);
    water->AddComponent<engine::MeshFilter>()->SetSharedMesh(FlatMesh(VertexCountOf(channel.surface)));
    // The renderer starts disabled, so a dry piece shows no water until something switches it on.
    water->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    water->AddComponent<game::WaterFillingAnimationsEventsHandler>();
    game::WaterMeshAnim* surface = AddSurface(*water, channel.surface);

    for (const int side : channel.sides) {
        // Takes the board side back into the surface's frame. For a tee with surfaceTurn 3, sides
        // 0, 1 and 3 become labels 1, 2 and 0; the holder's three quarter turns then bring label 1
        // round from +x to +z, which is side 0 again.
        const int label = ((side - channel.surfaceTurn) % 4 + 4) % 4;
        engine::GameObject* exitObject =
            engine::GameObject::Create("Exit " + std::to_string(side), &holder->transform);
        exitObject->transform.SetLocalPosition(SideOffset(label));
        auto* exit = exitObject->AddComponent<game::ModuleConnector>();
        exit->type = static_cast<ModuleConnectorType>(label);
        // The same label sets the exit's place, its type and its slot in the surface. If one of
        // them differed, the water would rise at one edge and be reported at another.
        surface->moduleConnectors[static_cast<std::size_t>(label)] = exit;
    }
    // SurfaceAt reads this reference, so a piece built without it would look like one that has no
    // water.
    piece->RefWaterAnim = surface;
    piece->waterFilling = filling;
    return root;
}

engine::GameObject* BuildWaterfall(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Kit waterfall", parent);
    auto* waterfall = root->AddComponent<game::Waterfall>();
    engine::GameObject* curtain = engine::GameObject::Create("Curtain", &root->transform);
    auto* filter = curtain->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(FlatMesh(4));
    curtain->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    engine::GameObject* spray = engine::GameObject::Create("Spray", &root->transform);
    auto* particles = spray->AddComponent<engine::ParticleSystem>();
    // Keeps the spray still when a waterfall is created, until it is told to play.
    particles->main.playOnAwake = false;
    waterfall->meshFilter = filter;
    waterfall->particleSystem = particles;
    return root;
}

// Types run from 1 to 9, so type n lands at index n - 1.
std::vector<engine::ObjectTemplate> AllWetPieces() {
    std::vector<engine::ObjectTemplate> pieces;
    for (int type = 1; type <= 9; ++type)
        pieces.push_back(WetPiece(static_cast<ShapeTypeEnum>(type)));
    return pieces;
}

// The larger horizontal offset decides, and height is ignored: (-0.5, 0.05, 0) gives side 3. An
// exact diagonal goes to the z side, so an exit in mid-turn still gets an answer.
int SideOf(glm::vec3 offset) {
    if (std::abs(offset.x) > std::abs(offset.z)) return offset.x > 0.0f ? 1 : 3;
    return offset.z > 0.0f ? 0 : 2;
}

} // namespace

engine::ObjectTemplate WetPiece(ShapeTypeEnum type) {
    const std::string name = std::string("Wet ") + TypeName(type);
    // The name and type are captured by value because the template runs this builder later, after
    // the function has returned.
    return engine::ObjectTemplate(
        name, [name, type](engine::Transform* parent) { return BuildWetPiece(name, type, false, parent); });
}

engine::ObjectTemplate WetBorderPiece() {
    return engine::ObjectTemplate("Wet border end", [](engine::Transform* parent) {
        return BuildWetPiece("Wet border end", ShapeTypeEnum::Straight, true, parent);
    });
}

const engine::ObjectTemplate& KitWaterfall() {
    // Built on first use and then shared, so the wet pieces all refer to one template.
    static const engine::ObjectTemplate waterfall("Kit waterfall", BuildWaterfall);
    return waterfall;
}

// ---- the scene ----

WaterScene::WaterScene(float frameTime) : BoardScene(frameTime) {
    board->cellTemplate = CellTemplate(AllWetPieces(), "Wet cell");
    board->borderCellTemplate = BorderCellTemplate({WetBorderPiece()}, "Wet border");
    network->WaterFallTurnedOnEvent.Subscribe([this] { events.push_back("fall on"); });
    network->WaterFallTurnOffEvent.Subscribe([this] { events.push_back("fall off"); });
    network->ExitFoundEvent.Subscribe([this] { events.push_back("exit found"); });
    network->ExitLostEvent.Subscribe([this] { events.push_back("exit lost"); });
    network->WaterConnected.Subscribe([this] { events.push_back("connected"); });
}

int WaterScene::Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Calls the network's handler directly, so no sky is needed in the scene.
void WaterScene::StartWater() {
    network->OnSkyBecomeClear();
}

// An idle fill counter is not enough, so the path and the event log must stand still too. A change
// in frame 100 resets the count, and the earliest success is then frame 140. With fewer than 40
// frames allowed it cannot succeed.
bool WaterScene::Settle(int maxFrames) {
    constexpr int kQuietFrames = 40;
    int quiet = 0;
    std::size_t lastPath = network->path().size();
    std::size_t lastEvents = events.size();
    for (int frame = 0; frame < maxFrames; ++frame) {
        test.Step();
        const bool changed = network->path().size() != lastPath || events.size() != lastEvents;
        lastPath = network->path().size();
        lastEvents = events.size();
        quiet = (changed || network->waterAnimsCounter != 0) ? 0 : quiet + 1;
        if (quiet >= kQuietFrames) return true;
    }
    return false;
}

// Returns null for an entry with no cell, no piece or no water.
game::WaterMeshAnim* WaterScene::SurfaceAt(int entry) const {
    engine::GameObject* cell = CellObject(entry);
    auto* piece = cell ? cell->GetComponentInChildren<game::AbstractShape>() : nullptr;
    return piece ? piece->RefWaterAnim.get() : nullptr;
}

// Measures from the cell's centre, so the result is the exit facing that way now, whatever its
// label. Null means the piece is closed on that side; the entry itself must have a cell.
game::ModuleConnector* WaterScene::ExitFacing(int entry, puzzle::Side side) const {
    const glm::vec3 centre = CellObject(entry)->transform.Position();
    for (game::ModuleConnector* exit : ExitsAt(entry))
        if (SideOf(exit->transform->Position() - centre) == puzzle::SideIndex(side)) return exit;
    return nullptr;
}

// Visits the whole board, border cells included. Being a set, the result has a fixed order and
// compares directly with one from ToSet.
WaterScene::ExitSet
WaterScene::ExitsWhere(const std::function<bool(const game::ModuleConnector&)>& holds) const {
    ExitSet found;
    for (int entry = 0; entry < static_cast<int>(board->boardCellList.size()); ++entry) {
        const glm::vec3 centre = CellObject(entry)->transform.Position();
        for (const game::ModuleConnector* exit : ExitsAt(entry))
            if (holds(*exit)) found.emplace(entry, SideOf(exit->transform->Position() - centre));
    }
    return found;
}

WaterScene::ExitSet WaterScene::Wet() const {
    return ExitsWhere([](const game::ModuleConnector& exit) {
        return exit.WaterState != game::WaterStateEnum::WaterTurnOff;
    });
}

WaterScene::ExitSet WaterScene::Spilling() const {
    return ExitsWhere(
        [](const game::ModuleConnector& exit) { return exit.WaterState == game::WaterStateEnum::WaterFall; });
}

// Uses the same pairs as ExitsWhere, so the model's cell numbers have to match the board list's
// indices for a comparison to mean anything.
WaterScene::ExitSet ToSet(const std::vector<puzzle::ExitRef>& exits) {
    WaterScene::ExitSet set;
    for (const puzzle::ExitRef& exit : exits)
        set.emplace(exit.cell, puzzle::SideIndex(exit.side));
    return set;
}

} // namespace rivulet::testing
