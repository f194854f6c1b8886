#pragma once
// The water network of a level scene.
//
// The graph: every exit of every piece is a node; the exits of one piece form its group, and
// water entering a piece reaches its whole group; two exits of different pieces are partners
// when they stand less than sqrt(0.1) (about 0.32) apart on the horizontal plane, height
// ignored, which joins exactly the facing exits of neighbouring pieces. A partner is found by
// position each time it is needed, so a turned piece rejoins its neighbours without any
// rebuild; an exit of a turning piece joins nothing.
//
// The flow is driven by events and never stepped: water starts at the source when the level
// becomes playable; each piece's water surface reports an exit once its water shows there,
// and the network passes the water into the partner's piece, spills it as a waterfall where
// nothing takes it, or wins at an outlet. A turn that starts cuts the water through the
// piece and drains whatever lost its way to the source; a turn that ends lets water into the
// piece wherever the path spills towards it.
//
// Every lookup's answer is "the first match in list order", as a scan of the list would give;
// an index by position (ExitIndex) only spares the scan, so a flood grows about linearly with
// the board.
//
// Sections: fields and events, graph and lookups, water flow, cut and drain, lifecycle.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"
#include "game/core/ManagerInstance.h"
#include "game/water/ExitIndex.h"

#include <unordered_map>
#include <vector>

namespace rivulet::game {

class AbstractShape;
class AfterRotateDust;
class BoardManager;
class CloudsParticles;
class GameManager;
class ModuleConnector;
class Shape;

class ConnectionManager : public engine::Behaviour {
public:
    // After the board is built, before the rules.
    static constexpr int kExecutionOrder = -100;

    using ExitList = std::vector<engine::Ref<ModuleConnector>>;

    // ---- fields and events ----

    // The single network of the running scene, or null. The first one made claims it; a
    // later one destroys its own object.
    static ConnectionManager* Instance();

    // The dust played where a turn ends; set in the scene, may be null.
    engine::Ref<AfterRotateDust> dust;
    // The board the graph was built from.
    engine::Ref<BoardManager> boardManager;
    // The source exit the water started from; null before the water starts.
    engine::Ref<ModuleConnector> zeroConnector;

    // A piece's turn has ended; raised before water is let into it.
    engine::Event<Shape*, RotationType> FinishRotateEvent;
    // An exit started to spill. Each is matched by one later WaterFallTurnOffEvent.
    engine::Event<> WaterFallTurnedOnEvent;
    // A spilling exit stopped.
    engine::Event<> WaterFallTurnOffEvent;
    // Water reached an outlet.
    engine::Event<> ExitFoundEvent;
    // An outlet that held water was cut off by a turn.
    engine::Event<> ExitLostEvent;
    // Water started to flow from a spilling exit into a piece that a turn has just joined.
    engine::Event<> WaterConnected;

    // Fill animations under way; raised and lowered by the pieces' water surfaces.
    int waterAnimsCounter = 0;
    // Cleared by the session controller after a restart; nothing here reads it.
    bool IsFinalModuleBeforeLoseFound = false;

    // The board holds at least one Tee; set when the graph is built, never cleared.
    bool HasTeeArcway() const { return hasTeeArcway_; }
    void SetHasTeeArcway(bool hasTee) { hasTeeArcway_ = hasTee; }

    // Every exit of every piece, piece by piece in board order.
    const ExitList& modules() const { return modules_; }
    // For each piece with more than one exit, its exits in `modules` order.
    const std::vector<ExitList>& groupsList() const { return groupsList_; }
    // Exits water has reached or was sent into, in that order; an exit may appear twice.
    const ExitList& path() const { return path_; }
    // `path` as it stood when the last cutting turn began.
    const ExitList& oldPath() const { return oldPath_; }
    // Exits whose membership of the path the last cut changed: new ones first, then lost ones.
    const ExitList& Diff() const { return diff_; }
    // Every piece on the board, in board order.
    const std::vector<engine::Ref<AbstractShape>>& shapeList() const { return shapeList_; }
    // The player's finished turns, oldest first.
    const std::vector<engine::Ref<Shape>>& rotatedShapes() const { return rotatedShapes_; }
    // The turns taken back that may be made again, the last one taken back last. A new turn
    // of the player's own forgets them.
    const std::vector<engine::Ref<Shape>>& undoneShapes() const { return undoneShapes_; }

    // ---- graph and lookups ----

    // Builds the graph from BoardManager::Instance(): the pieces, their exits and groups, the
    // subscriptions to their turns and surfaces; empties the undo history. Water states and
    // the path are left as they are.
    void InitConnections();

    // The group holding `connector`; null for an exit of a piece with a single exit.
    const ExitList* FindGroupWith(const ModuleConnector* connector) const;
    // The first element of `list`, in order, that is a partner of `connector`; null when none.
    // For this network's own modules() and path() the position index answers (with the same
    // result); any other list is scanned.
    ModuleConnector* FindTheSameConnector(const ModuleConnector* connector, const ExitList& list) const;
    // Different exits less than sqrt(0.1) apart on the horizontal plane.
    static bool CompareTwoConnectors(const ModuleConnector* connector1, const ModuleConnector* connector2);
    // `connector` is an element of `list`.
    bool FindSimilarConnector(const ModuleConnector* connector, const ExitList& list) const;
    // The water level of `connector`'s partner on the path; -1 when it has none there. A piece
    // starts filling at the level of the piece that feeds it.
    float GetYAtSameConnector(const ModuleConnector* connector) const;

    // ---- water flow ----

    // The level has become playable: the water starts and turns are allowed.
    void OnSkyBecomeClear();
    // The water at one of a piece's exits has become visible, at `waterLevelOnConnector`.
    // Acts on the first report of each filling; the surfaces repeat it every frame.
    void OnConnectorFilled(ModuleConnector* connector, float waterLevelOnConnector);
    // A piece's turn has ended.
    void OnRotateFinish(Shape* shape, RotationType rotationType);
    // Finds the source among the groups and fills its piece; nothing when there is none.
    void StartWaterFromZeroConnector();
    // Lets water into a turned piece wherever it now meets a spilling exit of the path.
    void StartWater(Shape* shape);
    // Appends to the path everything joined to `connector` without passing a turning piece,
    // depth first, ignoring water.
    void FindPathFrom(ModuleConnector* connector);

    // ---- cut and drain ----

    // A piece's turn begins: its joints with flowing water spill, and what lost its way to the
    // source drains.
    void OnRotateStart(Shape* shape);
    // After a cut, switches off every exit whose membership of the path changed.
    void BrakeChain();
    // Drains every piece that holds water and stops every waterfall. The path stays until the
    // water starts again.
    void DrainAllWater();
    // The session's restart: Dispose, then InitConnections.
    void OnRestart();
    // Drops the subscriptions to every piece.
    void Dispose();
    // Turns back the player's last turn and tells the rules; nothing when there is none or
    // that piece is still turning.
    void Undo();
    // Whether Undo would take a turn back now.
    bool HasTurnToTakeBack() const;
    // Makes the turn taken back last again, as an ordinary turn: it is recorded for undo and
    // the rules count it (a turn budget spends the turn again). Nothing when there is none,
    // the piece is still turning, or the piece refuses to turn (play is not running).
    void Redo();
    // Whether Redo would turn a piece now.
    bool HasTurnToRedo() const;

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartWaterNextFrame();
    void OnBoardLoaded();

    // Graph building.
    void CollectPieces();
    void SubscribeToPieces();
    void CollectExits();
    void GroupExitsByPiece();

    // Lookups with the index.
    ModuleConnector* PartnerOnBoard(const ModuleConnector* connector) const;
    ModuleConnector* PartnerOnPath(const ModuleConnector* connector) const;
    bool IsOnPath(const ModuleConnector* connector) const;
    void ClearPath();
    void AppendToPath(ModuleConnector* connector);

    // Flow steps.
    void SpillAt(ModuleConnector& connector);
    void PassInto(ModuleConnector& partner);
    bool JoinSpillingPartner(ModuleConnector& exit);
    int SpillJointsOf(const std::vector<ModuleConnector*>& exits);
    void ComputeDiff();
    void SwitchOffCutExit(ModuleConnector& exit);
    void DrainExit(ModuleConnector& exit);
    void SetTurning(const std::vector<ModuleConnector*>& exits, bool turning);

    static inline ManagerInstance<ConnectionManager> instance_;
    engine::Ref<GameManager> session_;      // whose restart we listen to
    engine::Ref<BoardManager> loadedBoard_; // whose loads we listen to
    engine::Ref<CloudsParticles> sky_;      // whose clearing starts the water

    ExitList modules_;
    std::vector<ExitList> groupsList_;
    ExitList path_;
    ExitList oldPath_;
    ExitList diff_;
    std::vector<engine::Ref<AbstractShape>> shapeList_;
    std::vector<engine::Ref<Shape>> rotatedShapes_;
    std::vector<engine::Ref<Shape>> undoneShapes_;
    // The piece Redo is starting, so that its start is not taken for a new turn.
    engine::Ref<Shape> redoing_;
    bool hasTeeArcway_ = false;
    bool piecesHeard_ = false; // subscribed to every piece of shapeList_

    ExitIndex exitIndex_;
    std::vector<int> groupOf_;     // by module: its group in groupsList_, or -1
    std::vector<int> firstOnPath_; // by module: its first place on the path, or -1
    // Path entries that are not exits of the board (a surface may name any exit): checked one
    // by one, as the index knows nothing of them.
    std::vector<std::pair<int, engine::Ref<ModuleConnector>>> pathOutsiders_;
};

} // namespace rivulet::game
