/*
 * Raises and lowers a water surface by moving its mesh vertices frame by frame. A request picks a
 * band table and replaces the running routine; the new one copies the mesh, steps the heights,
 * writes them back and waits a frame. A filling piece reads the level of the neighbour exit that
 * feeds it and raises ConnectorFilledEvent once water shows at its other exits. The vertex copies,
 * exit levels and events handler are shared by the routines, so only one may run at a time.
 */
#include "game/water_view/WaterMeshAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/ModuleConnector.h"
#include "game/core/Style.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterFillingAnimationsEventsHandler.h"

#include <algorithm>
#include <string>

namespace rivulet::game {
namespace {

const StyleAsset& Tuning() {
    return Style::Instance()->style;
}

bool HasEdge(const std::vector<int>& edge) {
    return !edge.empty() && edge.front() != -1;
}

bool Contains(const std::vector<int>& band, int vertex) {
    return std::find(band.begin(), band.end(), vertex) != band.end();
}

} // namespace

// What one fill keeps between frames.
struct WaterMeshAnim::FillState {
    bool slow = false;
    bool first = true;
    // Vertices found at full height in the current pass; recounted from zero each frame.
    int filled = 0;
    int active = 1; // bands that move
    float full = 0;
    float visible = 0;
    float quarter = 0;
    float rate = 0;
    // Per vertex: the exit direction whose neighbour feeds it (entry band only), or -1.
    std::vector<int> entry;
};

// Only the address of the shape is kept, so it must outlive the surface; the tee passes a
// function-local static.
WaterMeshAnim::WaterMeshAnim(const SurfaceShape& shape) : vertexPerConnector(shape.edges), shape_(&shape) {}

void WaterMeshAnim::Awake() {
    // The mesh is taken here rather than at start so that a fill asked for in the frame the
    // piece was made already has something to move.
    filter_ = GetComponent<engine::MeshFilter>();
    mesh = filter_ ? filter_->SharedMesh() : nullptr;
    // With mesh null the vertex copies stay empty, and a fill then ends at once because 0 of 0
    // vertices are full.
    if (mesh && mesh->VertexCount() != ExpectedVertexCount()) {
        engine::Log::Error("WaterMeshAnim: " + gameObject->Name() + " has " +
                           std::to_string(mesh->VertexCount()) + " vertices where its band tables number " +
                           std::to_string(ExpectedVertexCount()) + "; the surface stays still");
        mesh = nullptr;
    }
    if (mesh) TakeMeshCopies();
    eventsHandler = GetComponent<WaterFillingAnimationsEventsHandler>();
}

void WaterMeshAnim::Start() {
    waterLevelPerConnector.fill(0.0f);
    if (startFilled) SetFilled();
}

void WaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StopOldAndStartRoutine(Fill(shape_->BandsFor({connector->type}), slow));
}

void WaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) {
    StopOldAndStartRoutine(Fill(shape_->BandsFor(GetConnectorsTypes(connectors)), slow));
}

// The exit and the pace asked for make no difference: the whole surface sinks at speedOut.
void WaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(shape_->drain, false));
}

// ---- routines ----

void WaterMeshAnim::StopOldAndStartRoutine(engine::Routine c) {
    if (debug) engine::Log::Info(std::to_string(InstanceId()) + ", StopOldAndStartRoutine");
    // The old routine is wound up before the next is started. A fill cut short never reaches its
    // AnimEnd, so Interruption gives back its count; after a drain, the exit levels are set to 0.
    if (startedOnce_) {
        routine.Stop();
        if (eventsHandler && eventsHandler->lastAnim == "WaterOut") ApplyDrainFinal();
        if (eventsHandler) eventsHandler->Interruption();
    }
    startedOnce_ = true;
    routine = StartRoutine(std::move(c));
}

engine::Routine WaterMeshAnim::Fill(VertexGroups pVertexGroup, bool slow) {
    if (eventsHandler) eventsHandler->AnimStart("WaterIn");
    if (debug)
        engine::Log::Info(
            std::to_string(InstanceId()) + ", Fill, slow = " + (slow ? "True" : "False") +
            "  pVertexGroup = " + std::to_string(pVertexGroup.empty() ? 0 : pVertexGroup[0].size()));
    vertexGroups = std::move(pVertexGroup);
    TakeMeshCopies();

    const StyleAsset& tuning = Tuning();
    FillState fill;
    fill.slow = slow;
    fill.full = tuning.yAtFullFilled;
    fill.visible = tuning.yBecomeVisible;
    fill.quarter = tuning.yAt25pFill;
    fill.rate = tuning.speedIn * 0.1f;
    SeedEntryBand(fill);

    while (true) {
        // Tested at the top, so the last pass has been written and its exits reported before the
        // end is announced.
        if (fill.filled >= static_cast<int>(vertices.size())) {
            if (eventsHandler) eventsHandler->AnimEnd("WaterIn");
            co_return;
        }
        fill.filled = 0;
        const float dt = engine::Time::SmoothDeltaTime();
        if (fill.first && !fill.slow)
            fill.first = false; // the source's first frame holds still
        else
            StepBands(fill, dt);
        WriteMesh();
        co_await engine::NextFrame{};
        ReportReachedExits(fill);
    }
}

// Starts each entry vertex at its neighbour's level: level 0.5 with a full height of 0.8 gives y =
// 0.4. Where LevelAtFeedingExit returns -1 the vertex starts at 0 and its entry stays -1, so
// StepBands lets it rise unaided.
void WaterMeshAnim::SeedEntryBand(FillState& fill) {
    fill.entry.assign(vertices.size(), -1);
    if (vertexGroups.empty() || vertices.empty()) return;
    for (int v : vertexGroups[0]) {
        float y = 0.0f;
        for (int c = 0; c < 4; ++c) {
            if (!Contains(vertexPerConnector[static_cast<size_t>(c)], v)) continue;
            y = LevelAtFeedingExit(c);
            if (y == -1.0f)
                y = 0.0f;
            else
                fill.entry[static_cast<size_t>(v)] = c;
            break;
        }
        vertices[static_cast<size_t>(v)].y = y * fill.full;
        vertexColors[static_cast<size_t>(v)].w = CalcWaterAlpha(vertices[static_cast<size_t>(v)].y);
    }
}

void WaterMeshAnim::StepBands(FillState& fill, float dt) {
    if (vertices.empty()) return;
    const int bands = static_cast<int>(vertexGroups.size());
    // The bound is reread on each turn, so a band woken by the one before it already moves in this
    // pass.
    for (int i = 0; i < fill.active; ++i) {
        const std::vector<int>& band = vertexGroups[static_cast<size_t>(i)];
        float sum = 0.0f;
        for (size_t j = 0; j < band.size(); ++j) {
            const int v = band[j];
            glm::vec3& vertex = vertices[static_cast<size_t>(v)];
            // A vertex at full height is left alone, so an entry edge that has filled no longer
            // follows its feeder down during this fill.
            if (vertex.y < fill.full) {
                if (i <= 1) {
                    // The first two bands run half as fast again in a quick fill; later bands keep
                    // the plain rate. With speedIn at 10 the rate is 1 unit per second, so these
                    // rise at 1.5.
                    vertex.y += fill.rate * dt * (fill.slow ? 1.0f : 1.5f);
                    const int feeding = fill.entry[static_cast<size_t>(v)];
                    if (i == 0 && feeding != -1 && !fill.slow) {
                        // The entry edge follows the feeding exit, up or down, and never runs
                        // ahead of it. Once that exit has left the path there is nothing to
                        // follow, and the edge keeps rising on its own.
                        const float y = LevelAtFeedingExit(feeding);
                        if (y != -1.0f) vertex.y = y * fill.full;
                    }
                } else {
                    vertex.y += fill.rate * dt;
                }
                vertexColors[static_cast<size_t>(v)].w = CalcWaterAlpha(vertex.y);
            }
            sum += vertex.y;
            // The mean is complete only at the band's last vertex. Once it passes the quarter mark
            // the next band may move: with 4 bands, band 0 sets active to 2, band 1 to 3, and
            // bands 2 and 3 to 4.
            if (j + 1 == band.size() && sum / static_cast<float>(band.size()) > fill.quarter)
                fill.active = std::min(i + 2, bands);
            if (vertex.y >= fill.full) {
                vertex.y = fill.full;
                vertexColors[static_cast<size_t>(v)].w = CalcWaterAlpha(fill.full);
                ++fill.filled;
            }
        }
    }
}

// The first vertex of an edge stands for the whole edge. Edges in the entry band raise no event
// because water came in there. For the others the event repeats each frame above the visible line,
// so subscribers must expect the same exit more than once.
void WaterMeshAnim::ReportReachedExits(const FillState& fill) {
    for (int c = 0; c < 4; ++c) {
        const std::vector<int>& edge = vertexPerConnector[static_cast<size_t>(c)];
        if (!HasEdge(edge)) continue;
        const int f = edge.front();
        const float height = vertices[static_cast<size_t>(f)].y;
        waterLevelPerConnector[static_cast<size_t>(c)] = height / fill.full;
        if (vertexGroups.empty() || Contains(vertexGroups[0], f) || height <= fill.visible) continue;
        // An edge without an exit (the closed arms of a basin) has nobody to tell.
        ModuleConnector* connector = moduleConnectors[static_cast<size_t>(c)].get();
        if (connector && ConnectorFilledEvent.HasSubscribers())
            ConnectorFilledEvent.Raise(connector, waterLevelPerConnector[static_cast<size_t>(c)]);
    }
}

engine::Routine WaterMeshAnim::Drain(VertexGroups pVertexGroup, bool) {
    if (eventsHandler) eventsHandler->AnimStart("WaterOut");
    vertexGroups = std::move(pVertexGroup);
    TakeMeshCopies();
    int moving = static_cast<int>(vertexGroups.size());
    const float full = Tuning().yAtFullFilled;
    const float rate = Tuning().speedOut * -0.1f;

    while (true) {
        if (moving == 0) {
            ApplyDrainFinal();
            if (eventsHandler) eventsHandler->AnimEnd("WaterOut");
            co_return;
        }
        const float dt = engine::Time::SmoothDeltaTime();
        moving = 0;
        if (!vertexGroups.empty() && !vertices.empty()) {
            for (int v : vertexGroups[0]) {
                glm::vec3& vertex = vertices[static_cast<size_t>(v)];
                if (vertex.y > 0.0f) {
                    vertex.y += rate * dt;
                    vertexColors[static_cast<size_t>(v)].w = CalcWaterAlpha(vertex.y);
                    // A vertex counts as moving even when this step takes it below 0. From 0.02 a
                    // step of 0.05 leaves -0.03; the next pass clamps it to 0, and if nothing else
                    // moved, the one after ends the drain.
                    ++moving;
                } else {
                    vertex.y = 0.0f;
                }
            }
        }
        for (int c = 0; c < 4; ++c)
            if (HasEdge(vertexPerConnector[static_cast<size_t>(c)]))
                waterLevelPerConnector[static_cast<size_t>(c)] =
                    vertices[static_cast<size_t>(vertexPerConnector[static_cast<size_t>(c)].front())].y /
                    full;
        WriteMesh();
        co_await engine::NextFrame{};
    }
}

// ---- instant states ----

void WaterMeshAnim::ApplyDrainFinal() {
    // Touches only the levels and the vertex copies. At a drain's regular end the mesh already
    // holds the zeros, written by the pass that found nothing moving.
    for (int c = 0; c < 4; ++c)
        if (HasEdge(vertexPerConnector[static_cast<size_t>(c)]))
            waterLevelPerConnector[static_cast<size_t>(c)] = 0.0f;
    for (const std::vector<int>& band : vertexGroups)
        for (int v : band)
            if (v >= 0 && v < static_cast<int>(vertices.size())) vertices[static_cast<size_t>(v)].y = 0.0f;
}

// Jumps to full without a routine or a handler event, so nothing is counted as rising.
void WaterMeshAnim::SetFilled() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
    if (!mesh) return;
    TakeMeshCopies();
    const float full = Tuning().yAtFullFilled;
    for (glm::vec3& vertex : vertices)
        vertex.y = full;
    for (glm::vec4& color : vertexColors)
        color.w = 1.0f;
    WriteMesh();
}

// ---- queries ----

float WaterMeshAnim::GetWaterLevelForConnector(int connectorIndex) const {
    if (connectorIndex < 0 || connectorIndex >= 4) return 0.0f;
    const std::vector<int>& edge = vertexPerConnector[static_cast<size_t>(connectorIndex)];
    if (!HasEdge(edge) || edge.front() >= static_cast<int>(vertices.size())) return 0.0f;
    return vertices[static_cast<size_t>(edge.front())].y / Tuning().yAtFullFilled;
}

float WaterMeshAnim::FullestExitLevel() const {
    // Starting at 0 hides the slightly negative heights a drain passes through.
    float fullest = 0.0f;
    for (int c = 0; c < 4; ++c)
        fullest = std::max(fullest, GetWaterLevelForConnector(c));
    return fullest;
}

// Gives 0 at the visible height and 1 at full: with 0.2 and 1.0, a height of 0.6 gives 0.4 / 0.8 =
// 0.5. Below the visible height the result is negative and is not clamped; the two heights must
// differ.
float WaterMeshAnim::CalcWaterAlpha(float vertexY) const {
    const StyleAsset& tuning = Tuning();
    return (vertexY - tuning.yBecomeVisible) / (tuning.yAtFullFilled - tuning.yBecomeVisible);
}

std::vector<ModuleConnectorType>
WaterMeshAnim::GetConnectorsTypes(const std::vector<ModuleConnector*>& connectors) {
    std::vector<ModuleConnectorType> types;
    types.reserve(connectors.size());
    for (const ModuleConnector* connector : connectors)
        types.push_back(connector->type);
    return types;
}

// ---- mesh ----

void WaterMeshAnim::TakeMeshCopies() {
    if (!mesh) {
        vertices.clear();
        vertexColors.clear();
        return;
    }
    vertices = mesh->Vertices();
    vertexColors = mesh->Colors();
    // A mesh made without colours still needs an alpha per vertex to fade in.
    vertexColors.resize(vertices.size(), glm::vec4(1.0f));
}

void WaterMeshAnim::WriteMesh() {
    if (!mesh) return;
    if (!ownsMesh_) {
        // The first write: the piece takes a copy of its own, leaving the shared one alone.
        if (!filter_) return;
        // From here on mesh is the piece's own copy, so later TakeMeshCopies calls read back what
        // this surface wrote.
        mesh = filter_->GetMesh();
        mesh->MarkDynamic();
        ownsMesh_ = true;
    }
    mesh->SetVertices(vertices);
    mesh->SetColors(vertexColors);
    gameObject->GetWorld().MarkVisualChange();
}

// Returns -1 when the direction has no exit or there is no network; callers compare with exactly
// that value.
float WaterMeshAnim::LevelAtFeedingExit(int direction) const {
    const ModuleConnector* connector = moduleConnectors[static_cast<size_t>(direction)].get();
    ConnectionManager* network = ConnectionManager::Instance();
    if (!connector || !network) return -1.0f;
    return network->GetYAtSameConnector(connector);
}

} // namespace rivulet::game
