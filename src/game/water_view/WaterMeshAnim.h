#pragma once
// The water inside a channel piece: a flat mesh whose vertices rise band by band from the
// edge where the water enters towards the far end, and sink all together when it drains.
//
// Filling: the first band is the entry edge (it starts at the water level of the exit that
// feeds it); each band starts once the band before it stands a quarter full. As soon as the
// water shows at another exit of the piece the surface reports that exit, with its level,
// through ConnectorFilledEvent; that report is what carries the water on to the next piece.
// The report repeats every frame while it holds, until the fill ends; receivers act on the
// first one. Draining lowers every vertex together and reports nothing.
//
// A surface runs one routine at a time: a new fill or drain replaces the old one where it
// stands (the heights the mesh shows are where the next routine starts).
//
// Each channel shape is a subclass that only names its SurfaceShape: the vertex count, the
// exit edges and the band tables. Which table a fill uses is chosen here, the same way for
// every shape.
//
// Heights are the mesh's local y, in the tuning record's units (yAtFullFilled is full).

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/water_view/SurfaceShape.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace rivulet::engine {
class Mesh;
class MeshFilter;
} // namespace rivulet::engine

namespace rivulet::game {

class ModuleConnector;
class WaterFillingAnimationsEventsHandler;

class WaterMeshAnim : public engine::Behaviour {
public:
    using VertexGroups = SurfaceShape::VertexGroups;
    using EdgeTable = SurfaceShape::EdgeTable;
    using ConnectorSlots = std::array<engine::Ref<ModuleConnector>, 4>;

    // Working copies of the mesh's positions and colours (only alpha changes), copied from
    // the mesh when a routine starts and written back every frame it moves.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> vertexColors;
    // The surface's mesh: the one its piece template shares until the water first moves here
    // (a board of dry pieces holds one), then the piece's own, marked for frequent updates.
    std::shared_ptr<engine::Mesh> mesh;
    // The routine started last; keeps its handle after it ended.
    engine::RoutineHandle routine;
    // The bands of the routine running now.
    VertexGroups vertexGroups;
    // The shape's exit-edge table.
    EdgeTable vertexPerConnector;
    // The piece's exits by direction, set in the template; null where there is none.
    ConnectorSlots moduleConnectors;
    // The exit of the last single-entry fill.
    engine::Ref<ModuleConnector> fillFromCon;
    // The last known water level (0..1) at each exit direction; the network reads it to
    // decide whether water may flow into this piece. Zero until a routine has run.
    std::array<float, 4> waterLevelPerConnector{};
    // The handler on the same object; null when there is none (nothing is counted then).
    engine::Ref<WaterFillingAnimationsEventsHandler> eventsHandler;
    // Raised with the exit and its level once water shows at an exit outside the entry band.
    engine::Event<ModuleConnector*, float> ConnectorFilledEvent;
    // Writes diagnostic lines to the log.
    bool debug = false;
    // Show full water from the start (decorative pieces beside the board); set before Start.
    bool startFilled = false;

    // Water enters through one exit: the band table of its direction.
    void FillFromConnector(ModuleConnector* connector, bool slow);
    // Water enters through several exits at once (the piece's exits that hold water): the
    // table of exactly their directions (SurfaceShape::BandsFor).
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow);
    // Empties the piece with the drain table, whichever exit the water leaves by.
    void DrainFromConnector(ModuleConnector* connector, bool slow);

    // The two routines. `slow` false (water from the source, or a spill joined by a turn)
    // holds the first frame, speeds the first two bands up by half and lets the entry edge
    // follow the feeding exit's level; true moves at once at the plain rate.
    engine::Routine Fill(VertexGroups pVertexGroup, bool slow);
    engine::Routine Drain(VertexGroups pVertexGroup, bool slow);
    // Stops the routine started last (completing an interrupted drain in this component's
    // state and uncounting an interrupted fill) and starts `c` in its place.
    void StopOldAndStartRoutine(engine::Routine c);

    // Shows the surface completely full at once; the exit levels are left as they are.
    void SetFilled();
    // Completes a drain in this component's state: every exit level and every vertex of the
    // current bands reads 0. The mesh keeps what it shows, so a fill continues from there.
    void ApplyDrainFinal();

    // The level at exit direction `connectorIndex` (0..3): the height of the first vertex of
    // that edge as last read or written here, over yAtFullFilled; 0 without an edge there.
    float GetWaterLevelForConnector(int connectorIndex) const;
    // The highest level at any of the shape's exit edges (0 dry, 1 full).
    float FullestExitLevel() const;
    // (vertexY - yBecomeVisible) / (yAtFullFilled - yBecomeVisible), not clamped.
    float CalcWaterAlpha(float vertexY) const;
    // The `type` of each exit, in order.
    static std::vector<ModuleConnectorType>
    GetConnectorsTypes(const std::vector<ModuleConnector*>& connectors);

    const SurfaceShape& Shape() const { return *shape_; }
    // The number of vertices the shape's tables are numbered for.
    int ExpectedVertexCount() const { return shape_->vertexCount; }

protected:
    explicit WaterMeshAnim(const SurfaceShape& shape);

    void Awake() override;
    void Start() override;

private:
    struct FillState;
    void SeedEntryBand(FillState& fill);
    void StepBands(FillState& fill, float dt);
    void ReportReachedExits(const FillState& fill);
    void WriteMesh();
    void TakeMeshCopies();
    float LevelAtFeedingExit(int direction) const;

    const SurfaceShape* shape_;
    bool startedOnce_ = false; // a routine was started before (its handle may be empty)
    engine::Ref<engine::MeshFilter> filter_;
    bool ownsMesh_ = false;
};

} // namespace rivulet::game
