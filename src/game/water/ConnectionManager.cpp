/*
 * Carries water from the board's starter exit through pieces whose exits meet, and takes it back
 * when a turn breaks the channel. InitConnections collects the pieces, listens to them and indexes
 * their exits; from then on a surface that reports water at an exit makes it pass on, spill or
 * reach the way out. The start of a turn spills at the opened joints, searches again from the
 * source and drains what is cut off; its end joins spilling neighbours. These steps share the
 * path, the exits' water states and the index, which must agree with each other.
 */
#include "game/water/ConnectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/board/AbstractShape.h"
#include "game/board/AfterRotateDust.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/scenery/CloudsParticles.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterMeshAnim.h"

#include <climits>
#include <map>
#include <tuple>
#include <unordered_set>

namespace rivulet::game {
namespace {

// Partners stand less than sqrt(0.1) apart: neighbouring cells are one unit apart and their
// facing exits coincide, while the next nearest exits of two pieces are at least half a unit
// apart.
constexpr float kPartnerDistanceSquared = 0.1f;

// The filling driver of the source piece, looked up where the source exit's water lives.
WaterFilling* DriverBeside(const ModuleConnector& exit) {
    // The search starts at the exit's parent, so a driver on a sibling object is found too; an
    // exit without a parent searches from its own object.
    const engine::Transform* parent = exit.transform->Parent();
    const engine::GameObject* holder = parent ? parent->gameObject : exit.gameObject;
    return holder->GetComponentInChildren<WaterFilling>();
}

// The level `exit`'s own surface holds for it, as the surface last reported it.
float HeldLevel(const ModuleConnector& exit) {
    // An exit without a surface counts as holding 0, so any positive level reported beside it is
    // passed on.
    const WaterMeshAnim* surface = exit.waterMeshAnim.get();
    return surface ? surface->waterLevelPerConnector[static_cast<std::size_t>(exit.SideIndex())] : 0.0f;
}

void Fill(ModuleConnector& exit, bool slow) {
    if (WaterFilling* driver = exit.waterFilling.get()) driver->FillFromConnector(&exit, slow);
}

// With no driver to run the drain, the exit is simply marked dry.
void Drain(ModuleConnector& exit) {
    if (WaterFilling* driver = exit.waterFilling.get())
        driver->DrainFromConnector(&exit, true);
    else
        exit.WaterState = WaterStateEnum::WaterTurnOff;
}

void StartFall(ModuleConnector& exit) {
    if (WaterFilling* driver = exit.waterFilling.get()) driver->StartWaterFall(&exit);
}

void StopFall(ModuleConnector& exit) {
    if (WaterFilling* driver = exit.waterFilling.get()) driver->StopWaterFall(&exit);
}

void StopFallInstantly(ModuleConnector& exit) {
    if (WaterFilling* driver = exit.waterFilling.get()) driver->StopWaterFallInstantly(&exit);
}

void RaiseIfHeard(engine::Event<>& event) {
    if (event.HasSubscribers()) event.Raise();
}

} // namespace

// ---- fields and events ----

ConnectionManager* ConnectionManager::Instance() {
    return instance_.get();
}

// ---- graph and lookups ----

void ConnectionManager::InitConnections() {
    // A second build without a Dispose between would hear every piece twice.
    Dispose();
    // The order matters: pieces are needed before their events and exits, and modules_ must be
    // complete before the grouping, the index and the path, which all refer to exits by their
    // position in it.
    boardManager = BoardManager::Instance();
    rotatedShapes_.clear();
    undoneShapes_.clear();
    CollectPieces();
    SubscribeToPieces();
    CollectExits();
    GroupExitsByPiece();

    exitIndex_.Build(modules_);
    for (const engine::Ref<ModuleConnector>& exit : modules_)
        if (exit && exit->InRotating) exitIndex_.Loosen(exit.get());
    // The path survives a rebuild (a restart drains it and the next water start replaces
    // it), so its places are indexed again.
    ExitList keptPath = std::move(path_);
    // Clearing resizes firstOnPath_ to the new modules_, so it has to come before the appending.
    // The old path was moved out first, or it would be lost here.
    ClearPath();
    for (const engine::Ref<ModuleConnector>& exit : keptPath)
        AppendToPath(exit.get());
}

void ConnectionManager::CollectPieces() {
    shapeList_.clear();
    const BoardManager* board = boardManager.get();
    if (!board) return;
    for (const engine::Ref<engine::GameObject>& cell : board->boardCellList)
        if (cell)
            if (AbstractShape* piece = cell->GetComponentInChildren<AbstractShape>())
                shapeList_.emplace_back(piece);
}

void ConnectionManager::SubscribeToPieces() {
    for (const engine::Ref<AbstractShape>& held : shapeList_) {
        AbstractShape* piece = held.get();
        piece->RotateFinishEvent.Subscribe(this, &ConnectionManager::OnRotateFinish);
        piece->RotateStartEvent.Subscribe(this, &ConnectionManager::OnRotateStart);
        if (WaterMeshAnim* surface = piece->RefWaterAnim.get())
            surface->ConnectorFilledEvent.Subscribe(this, &ConnectionManager::OnConnectorFilled);
        if (piece->ShapeType == ShapeTypeEnum::Tee) hasTeeArcway_ = true;
    }
    // Lets OnEnable tell a network that Dispose has silenced from one that still listens, so no
    // piece is subscribed to twice.
    piecesHeard_ = true;
}

// An exit's position in this list is its number in exitIndex_, groupOf_ and firstOnPath_. Whoever
// changes the list or its order must rebuild all three.
void ConnectionManager::CollectExits() {
    modules_.clear();
    for (const engine::Ref<AbstractShape>& piece : shapeList_)
        for (ModuleConnector* exit : piece->GetExits())
            modules_.emplace_back(exit);
}

void ConnectionManager::GroupExitsByPiece() {
    // Exits belong together when their pieces stand at exactly the same place.
    using Place = std::tuple<float, float, float>;
    // The keys are compared exactly, which works because the exits of one piece all read the same
    // position: three exits of a piece at (2, 0, 3) give three equal keys and land in one group.
    std::map<Place, int> groupAt;
    std::vector<ExitList> groups;
    std::vector<std::vector<int>> members;
    for (int module = 0; module < static_cast<int>(modules_.size()); ++module) {
        ModuleConnector* exit = modules_[static_cast<std::size_t>(module)].get();
        const AbstractShape* piece = exit ? exit->Piece() : nullptr;
        if (!piece) continue;
        const glm::vec3 at = piece->transform->Position();
        auto [found, added] = groupAt.try_emplace(Place{at.x, at.y, at.z}, static_cast<int>(groups.size()));
        if (added) {
            groups.emplace_back();
            members.emplace_back();
        }
        groups[static_cast<std::size_t>(found->second)].emplace_back(exit);
        members[static_cast<std::size_t>(found->second)].push_back(module);
    }

    groupsList_.clear();
    groupOf_.assign(modules_.size(), -1);
    for (std::size_t group = 0; group < groups.size(); ++group) {
        // A place with a single exit gets no group and its groupOf_ entry stays -1. With group
        // sizes 1, 3 and 2, the second becomes group 0 and the third group 1.
        if (groups[group].size() < 2) continue;
        const int kept = static_cast<int>(groupsList_.size());
        groupsList_.push_back(std::move(groups[group]));
        for (int module : members[group])
            if (groupOf_[static_cast<std::size_t>(module)] < 0)
                groupOf_[static_cast<std::size_t>(module)] = kept;
    }
}

// An indexed exit finds its group through groupOf_; one the index does not know is searched for by
// identity. The pointer returned leads into groupsList_ and holds only until the groups are built
// again.
const ConnectionManager::ExitList* ConnectionManager::FindGroupWith(const ModuleConnector* connector) const {
    const int module = exitIndex_.IndexOf(connector);
    if (module < 0) {
        for (const ExitList& group : groupsList_)
            for (const engine::Ref<ModuleConnector>& exit : group)
                if (exit.get() == connector) return &group;
        return nullptr;
    }
    const int group = groupOf_[static_cast<std::size_t>(module)];
    return group < 0 ? nullptr : &groupsList_[static_cast<std::size_t>(group)];
}

// Height is ignored: only x and z count. Offsets of 0.2 and 0.2 give 0.08, which is under 0.1 and
// makes partners; an offset of 0.5 gives 0.25 and does not. An exit is never its own partner.
bool ConnectionManager::CompareTwoConnectors(const ModuleConnector* connector1,
                                             const ModuleConnector* connector2) {
    if (!connector1 || !connector2 || connector1 == connector2) return false;
    const glm::vec3 a = connector1->transform->Position();
    const glm::vec3 b = connector2->transform->Position();
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz < kPartnerDistanceSquared;
}

ModuleConnector* ConnectionManager::FindTheSameConnector(const ModuleConnector* connector,
                                                         const ExitList& list) const {
    // The lists are told apart by address, so the fast lookups serve modules_ and path_
    // themselves; a copy of either goes through the plain scan below.
    if (&list == &modules_) return PartnerOnBoard(connector);
    if (&list == &path_) return PartnerOnPath(connector);
    for (const engine::Ref<ModuleConnector>& element : list)
        if (CompareTwoConnectors(element.get(), connector)) return element.get();
    return nullptr;
}

bool ConnectionManager::FindSimilarConnector(const ModuleConnector* connector, const ExitList& list) const {
    if (&list == &path_) return IsOnPath(connector);
    for (const engine::Ref<ModuleConnector>& element : list)
        if (element.get() == connector) return true;
    return false;
}

// -1 means that no partner on the path was found.
float ConnectionManager::GetYAtSameConnector(const ModuleConnector* connector) const {
    const ModuleConnector* partner = PartnerOnPath(connector);
    return partner ? partner->GetWaterLevel() : -1.0f;
}

ModuleConnector* ConnectionManager::PartnerOnBoard(const ModuleConnector* connector) const {
    if (!connector) return nullptr;
    // The lowest number wins, whatever order the candidates come in, as in a scan of modules_ from
    // the front: of matches 7, 3 and 5, exit 3 is returned.
    int first = INT_MAX;
    exitIndex_.ForEachCandidate(connector->transform->Position(), [&](int module) {
        if (module < first &&
            CompareTwoConnectors(modules_[static_cast<std::size_t>(module)].get(), connector))
            first = module;
    });
    return first == INT_MAX ? nullptr : modules_[static_cast<std::size_t>(first)].get();
}

ModuleConnector* ConnectionManager::PartnerOnPath(const ModuleConnector* connector) const {
    if (!connector) return nullptr;
    // Here the earliest place on the path wins, not the lowest exit number. Exits off the path
    // have place -1 and are passed over.
    int first = INT_MAX;
    exitIndex_.ForEachCandidate(connector->transform->Position(), [&](int module) {
        const int place = firstOnPath_[static_cast<std::size_t>(module)];
        if (place >= 0 && place < first &&
            CompareTwoConnectors(modules_[static_cast<std::size_t>(module)].get(), connector))
            first = place;
    });
    // Exits the index does not know are no candidates above, so they are compared one by one and
    // can still win with an earlier place.
    for (const auto& [place, outsider] : pathOutsiders_)
        if (place < first && CompareTwoConnectors(outsider.get(), connector)) first = place;
    return first == INT_MAX ? nullptr : path_[static_cast<std::size_t>(first)].get();
}

bool ConnectionManager::IsOnPath(const ModuleConnector* connector) const {
    const int module = exitIndex_.IndexOf(connector);
    if (module >= 0) return firstOnPath_[static_cast<std::size_t>(module)] >= 0;
    for (const auto& [place, outsider] : pathOutsiders_)
        if (outsider.get() == connector) return true;
    return false;
}

// The three containers describe one path and are reset together; a stale entry in firstOnPath_
// would make IsOnPath report exits that are gone from it.
void ConnectionManager::ClearPath() {
    path_.clear();
    firstOnPath_.assign(modules_.size(), -1);
    pathOutsiders_.clear();
}

// An exit may stand on the path more than once, but only its first place is recorded: appended at
// places 2 and 6, it keeps 2. The place is read before the exit is added, so it equals the exit's
// position in path_.
void ConnectionManager::AppendToPath(ModuleConnector* connector) {
    const int place = static_cast<int>(path_.size());
    path_.emplace_back(connector);
    const int module = exitIndex_.IndexOf(connector);
    if (module >= 0) {
        int& first = firstOnPath_[static_cast<std::size_t>(module)];
        if (first < 0) first = place;
    } else if (!IsOnPath(connector)) {
        pathOutsiders_.emplace_back(place, connector);
    }
}

// ---- water flow ----

void ConnectionManager::OnSkyBecomeClear() {
    // If the board has no source this returns without effect, and the session is set running all
    // the same.
    StartWaterFromZeroConnector();
    if (GameManager* session = Session()) session->SetGameRunning(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(AudioClipEnum::WaterStreamIn);
}

void ConnectionManager::StartWaterFromZeroConnector() {
    ClearPath();
    ModuleConnector* source = nullptr;
    // Only the exits in groupsList_ are looked at, so a starter that is the single exit at its
    // place is not found. The first starter in group order is taken.
    for (const ExitList& group : groupsList_) {
        for (const engine::Ref<ModuleConnector>& exit : group)
            if (exit && exit->IsStarter) {
                source = exit.get();
                break;
            }
        if (source) break;
    }
    if (!source) return;
    AppendToPath(source);
    // Kept as the root from which OnRotateStart searches the channel again after each cut.
    zeroConnector = source;
    // Set before the filling starts, so that a report for the source itself is ignored by
    // OnConnectorFilled and the source is not appended again.
    source->WaterState = WaterStateEnum::WaterTurnOn;
    if (WaterFilling* driver = DriverBeside(*source)) driver->FillFromConnector(source, false);
}

void ConnectionManager::OnConnectorFilled(ModuleConnector* connector, float waterLevelOnConnector) {
    // Only a dry exit is taken further. A repeated report for one that already runs or spills
    // would append it again and could start a second fall.
    if (!connector || connector->WaterState != WaterStateEnum::WaterTurnOff) return;
    connector->WaterState = WaterStateEnum::WaterTurnOn;
    AppendToPath(connector);

    ModuleConnector* partner = PartnerOnBoard(connector);
    if (!partner) {
        // Water at a final exit with nothing beside it ends the journey when someone listens; with
        // no listener it spills like any other open end.
        if (connector->IsFinal && ExitFoundEvent.HasSubscribers()) {
            ExitFoundEvent.Raise();
            return;
        }
        SpillAt(*connector);
        return;
    }
    // A neighbour in mid-turn cannot take the water yet. The spill left here is what
    // JoinSpillingPartner looks for when that turn ends.
    if (partner->InRotating) {
        SpillAt(*connector);
        return;
    }
    // A neighbour that already holds as much water at this joint needs nothing from here.
    if (waterLevelOnConnector > HeldLevel(*partner)) PassInto(*partner);
}

void ConnectionManager::SpillAt(ModuleConnector& connector) {
    // The state changes before the event is raised, so listeners already see the exit as spilling.
    connector.WaterState = WaterStateEnum::WaterFall;
    StartFall(connector);
    RaiseIfHeard(WaterFallTurnedOnEvent);
}

void ConnectionManager::PassInto(ModuleConnector& partner) {
    // The valve marks the exit through which water entered the piece; on a cut, SwitchOffCutExit
    // drains the piece through it. With the state already on, a later report for this same exit is
    // ignored.
    partner.SetIsValve(true);
    partner.WaterState = WaterStateEnum::WaterTurnOn;
    Fill(partner, true);
    AppendToPath(&partner);
}

void ConnectionManager::OnRotateFinish(Shape* shape, RotationType rotationType) {
    if (!shape) return;
    if (SoundManager* sound = SoundManager::Instance(); sound && !InDesignRoom())
        sound->PlaySound(AudioClipEnum::ArcwayFinishRotate);
    if (AfterRotateDust* puff = dust.get()) puff->OnRotateFinish(shape);
    // The exits are settled at their new places before StartWater, which finds spilling neighbours
    // by position through the index.
    SetTurning(shape->GetExits(), false);
    if (FinishRotateEvent.HasSubscribers()) FinishRotateEvent.Raise(shape, rotationType);
    StartWater(shape);
    // Only turns of the Normal type are remembered; other types leave the list of turns that Undo
    // works from as it was.
    if (rotationType == RotationType::Normal) rotatedShapes_.emplace_back(shape);
}

void ConnectionManager::StartWater(Shape* shape) {
    if (!shape) return;
    // All exits are tried, not just the first that joins, so one turn can take in water from
    // several spilling neighbours.
    for (ModuleConnector* exit : shape->GetExits())
        JoinSpillingPartner(*exit);
}

// Joins when the neighbour at this place is on the path and spilling. The neighbour goes back to
// running and its fall stops at once, then this exit becomes the valve through which its own piece
// fills.
bool ConnectionManager::JoinSpillingPartner(ModuleConnector& exit) {
    ModuleConnector* spilling = PartnerOnPath(&exit);
    if (!spilling || spilling->WaterState != WaterStateEnum::WaterFall) return false;
    spilling->WaterState = WaterStateEnum::WaterTurnOn;
    StopFallInstantly(*spilling);
    RaiseIfHeard(WaterFallTurnOffEvent);

    exit.WaterState = WaterStateEnum::WaterTurnOn;
    AppendToPath(&exit);
    exit.SetIsValve(true);
    Fill(exit, false);
    RaiseIfHeard(WaterConnected);
    return true;
}

// Rebuilds the path from joints alone, without touching water states. For piece A with exits a1
// and a2, joined at a2 to b1 of piece B, a search from a1 appends a1 and a2, enters B and appends
// b1 and b2. Exits already on the path are skipped, so a closed loop ends; the caller clears the
// path first.
void ConnectionManager::FindPathFrom(ModuleConnector* connector) {
    if (!connector) return;
    // Depth first, as a recursion over the joined pieces would go, kept on an explicit stack
    // so that a long channel cannot run out of call stack.
    struct Visit {
        const ExitList* group;
        ExitList single; // an exit of a piece with one exit is its own group
        std::size_t next = 0;
        const ModuleConnector* entry;
    };
    std::vector<Visit> stack;
    auto enter = [&](ModuleConnector* entry) {
        Visit visit{FindGroupWith(entry), {}, 0, entry};
        if (!visit.group) visit.single.emplace_back(entry);
        stack.push_back(std::move(visit));
    };
    enter(connector);
    while (!stack.empty()) {
        Visit& visit = stack.back();
        const ExitList& group = visit.group ? *visit.group : visit.single;
        if (visit.next >= group.size()) {
            stack.pop_back();
            continue;
        }
        ModuleConnector* exit = group[visit.next++].get();
        if (!exit || IsOnPath(exit)) continue;
        AppendToPath(exit);
        // The entry is appended but not followed, as it faces the piece the search came from.
        if (exit == visit.entry) continue;
        ModuleConnector* partner = PartnerOnBoard(exit);
        // A turning partner is not entered, which is what cuts the channel at a piece on the move.
        // Entering pushes onto the stack and may move its elements, so visit and group must not be
        // used after this call in the same round.
        if (partner && !partner->InRotating && !IsOnPath(partner)) enter(partner);
    }
}

// ---- cut and drain ----

void ConnectionManager::OnRotateStart(Shape* shape) {
    if (!shape) return;
    if (SoundManager* sound = SoundManager::Instance(); sound && !InDesignRoom())
        sound->PlaySound(AudioClipEnum::ArcwayTap);
    // A turn of the player's own starts a new line of play: what was taken back stays so.
    if (!shape->performingUndo && shape != redoing_.get()) undoneShapes_.clear();
    const std::vector<ModuleConnector*> exits = shape->GetExits();
    // Marked as turning before the search below, or FindPathFrom would still run through this
    // piece.
    SetTurning(exits, true);
    // No running neighbour at its exits means that the turn cuts nothing, so the path and the
    // water stay as they are.
    if (SpillJointsOf(exits) == 0) return;

    // The former path is set aside before the new search, because BrakeChain works on the
    // difference between the two.
    oldPath_ = std::move(path_);
    ClearPath();
    FindPathFrom(zeroConnector.get());
    BrakeChain();
}

// Spills every running neighbour, on both sides of the piece. In a channel A, B, C a turn of B
// makes A's and C's facing exits fall; A's is reached again from the source and goes on spilling,
// while C's is cut off and BrakeChain stops it.
int ConnectionManager::SpillJointsOf(const std::vector<ModuleConnector*>& exits) {
    int spilled = 0;
    for (ModuleConnector* exit : exits) {
        ModuleConnector* joined = PartnerOnPath(exit);
        if (!joined || joined->WaterState != WaterStateEnum::WaterTurnOn) continue;
        joined->WaterState = WaterStateEnum::WaterFall;
        StartFall(*joined);
        RaiseIfHeard(WaterFallTurnedOnEvent);
        ++spilled;
    }
    return spilled;
}

void ConnectionManager::BrakeChain() {
    ComputeDiff();
    // A copy is walked, since draining raises events and a listener could cause diff_ to be
    // computed anew.
    const ExitList cut = diff_;
    for (const engine::Ref<ModuleConnector>& exit : cut)
        if (exit) SwitchOffCutExit(*exit);
}

// Collects the exits found on just one of the two paths, each once, those new on the path first.
// Old 1, 2, 3, 3 and new 1, 4 give 4, 2, 3.
void ConnectionManager::ComputeDiff() {
    std::unordered_set<const ModuleConnector*> inOld;
    std::unordered_set<const ModuleConnector*> inNew;
    for (const engine::Ref<ModuleConnector>& exit : oldPath_)
        inOld.insert(exit.get());
    for (const engine::Ref<ModuleConnector>& exit : path_)
        inNew.insert(exit.get());
    diff_.clear();
    std::unordered_set<const ModuleConnector*> listed;
    for (const engine::Ref<ModuleConnector>& exit : path_)
        if (!inOld.contains(exit.get()) && listed.insert(exit.get()).second) diff_.push_back(exit);
    for (const engine::Ref<ModuleConnector>& exit : oldPath_)
        if (!inNew.contains(exit.get()) && listed.insert(exit.get()).second) diff_.push_back(exit);
}

void ConnectionManager::SwitchOffCutExit(ModuleConnector& exit) {
    switch (exit.WaterState) {
    case WaterStateEnum::WaterTurnOn:
        exit.WaterState = WaterStateEnum::WaterTurnOff;
        // Only the valve drains, so a piece is emptied from where its water came in; its other
        // exits merely change state.
        if (exit.IsValve()) DrainExit(exit);
        if (exit.IsFinal) RaiseIfHeard(ExitLostEvent);
        break;
    case WaterStateEnum::WaterFall:
        exit.WaterState = WaterStateEnum::WaterTurnOff;
        if (exit.IsFinal) {
            RaiseIfHeard(ExitLostEvent);
            break;
        }
        RaiseIfHeard(WaterFallTurnOffEvent);
        StopFall(exit);
        if (exit.IsValve()) DrainExit(exit);
        break;
    case WaterStateEnum::WaterTurnOff:
        break;
    }
}

void ConnectionManager::DrainExit(ModuleConnector& exit) {
    // Cleared first, so that the same exit is not drained a second time unless water enters
    // through it again.
    exit.SetIsValve(false);
    Drain(exit);
}

// Works through a copy of the path and leaves path_ itself in place. Unlike a cut, it raises no
// ExitLostEvent.
void ConnectionManager::DrainAllWater() {
    const ExitList drained = path_;
    for (const engine::Ref<ModuleConnector>& held : drained) {
        ModuleConnector* exit = held.get();
        if (!exit) continue;
        switch (exit->WaterState) {
        case WaterStateEnum::WaterTurnOn:
            exit->WaterState = WaterStateEnum::WaterTurnOff;
            // The source is named separately because StartWaterFromZeroConnector fills it without
            // making it a valve.
            if (exit->IsValve() || exit->IsStarter) DrainExit(*exit);
            break;
        case WaterStateEnum::WaterFall:
            exit->WaterState = WaterStateEnum::WaterTurnOff;
            if (exit->IsFinal) break;
            RaiseIfHeard(WaterFallTurnOffEvent);
            StopFall(*exit);
            if (exit->IsValve()) DrainExit(*exit);
            break;
        case WaterStateEnum::WaterTurnOff:
            break;
        }
    }
}

// The flag and the index change together: the flag keeps water and searches out of the piece, and
// the index has to know which exits are away from their settled places.
void ConnectionManager::SetTurning(const std::vector<ModuleConnector*>& exits, bool turning) {
    for (ModuleConnector* exit : exits) {
        exit->InRotating = turning;
        if (turning)
            exitIndex_.Loosen(exit);
        else
            exitIndex_.Settle(exit);
    }
}

void ConnectionManager::OnRestart() {
    Dispose();
    InitConnections();
}

// Lets go of the events only. The lists, groups and path stay, and OnEnable relies on that to
// listen again without a rebuild.
void ConnectionManager::Dispose() {
    for (const engine::Ref<AbstractShape>& held : shapeList_) {
        AbstractShape* piece = held.get();
        // A piece may have been destroyed since it was collected.
        if (!piece) continue;
        piece->RotateFinishEvent.Unsubscribe(this, &ConnectionManager::OnRotateFinish);
        piece->RotateStartEvent.Unsubscribe(this, &ConnectionManager::OnRotateStart);
        if (WaterMeshAnim* surface = piece->RefWaterAnim.get())
            surface->ConnectorFilledEvent.Unsubscribe(this, &ConnectionManager::OnConnectorFilled);
    }
    piecesHeard_ = false;
}

void ConnectionManager::Undo() {
    if (rotatedShapes_.empty()) return;
    Shape* last = rotatedShapes_.back().get();
    if (!last) {
        // The piece is gone with its cell; there is no turn left to take back there.
        rotatedShapes_.pop_back();
        return;
    }
    // The lists change only once the piece has accepted; a refusal leaves the turn to be tried
    // again. With A and B turned, success leaves A to take back and B to redo.
    if (!last->Undo()) return;
    rotatedShapes_.pop_back();
    undoneShapes_.emplace_back(last);
    if (GameModeManager* rules = CurrentRules()) rules->Undo();
}

// False while the last piece is still turning, and also when it is gone, though Undo would then
// still drop its entry.
bool ConnectionManager::HasTurnToTakeBack() const {
    if (rotatedShapes_.empty()) return false;
    const Shape* last = rotatedShapes_.back().get();
    return last && !last->rotating;
}

void ConnectionManager::Redo() {
    if (undoneShapes_.empty()) return;
    Shape* last = undoneShapes_.back().get();
    if (!last) {
        undoneShapes_.pop_back();
        return;
    }
    if (last->rotating) return; // still turning back
    // Set around the start so that OnRotateStart can tell this turn from one of the player's own,
    // which would empty undoneShapes_ and with it the remaining redos.
    redoing_ = last;
    last->StartRotating();
    redoing_.Reset();
    // The entry goes only if the turn really began; otherwise it stays for another try.
    if (last->rotating) undoneShapes_.pop_back();
}

bool ConnectionManager::HasTurnToRedo() const {
    if (undoneShapes_.empty()) return false;
    const Shape* last = undoneShapes_.back().get();
    return last && !last->rotating;
}

// ---- lifecycle ----

void ConnectionManager::Awake() {
    instance_.Claim(this);
}

void ConnectionManager::Start() {
    InitConnections();
    if (GameManager* session = Session()) {
        session_ = session;
        session->RestartEvent.Subscribe(this, &ConnectionManager::OnRestart);
    }
    // A board rebuilt later (the design room loads records into a running scene) replaces
    // every exit, so the graph follows it.
    if (BoardManager* board = boardManager.get()) {
        loadedBoard_ = board;
        board->BoardLoadingFinishedEvent.Subscribe(this, &ConnectionManager::OnBoardLoaded);
    }
    // The design room starts its water here, a frame later, without waiting for a sky to clear.
    if (InDesignRoom()) StartRoutine(StartWaterNextFrame());
}

void ConnectionManager::OnEnable() {
    // On the first switch-on shapeList_ is still empty, so the pieces are left to InitConnections
    // in Start.
    if (instance_.get() != this) return; // a second network is on its way out
    // Switched on again after a switch-off: the graph built at the start is still good.
    if (!piecesHeard_ && !shapeList_.empty()) SubscribeToPieces();
    // In a level the water starts when the clouds that cover the scene change have cleared.
    CloudsParticles* clouds = LevelSky();
    if (!clouds) return;
    sky_ = clouds;
    clouds->SkyBecomeClear.Subscribe(this, &ConnectionManager::OnSkyBecomeClear);
}

engine::Routine ConnectionManager::StartWaterNextFrame() {
    co_await engine::NextFrame{};
    StartWaterFromZeroConnector();
}

void ConnectionManager::OnBoardLoaded() {
    Dispose();
    // The old board's path must go before the rebuild, because InitConnections carries over
    // whatever path it finds. The source is dropped too and is set again at the next water start.
    ClearPath();
    oldPath_.clear();
    diff_.clear();
    zeroConnector.Reset();
    InitConnections();
}

void ConnectionManager::OnDisable() {
    Dispose();
    // Every switch-on subscribes again, so every switch-off lets go.
    if (CloudsParticles* clouds = sky_.get())
        clouds->SkyBecomeClear.Unsubscribe(this, &ConnectionManager::OnSkyBecomeClear);
    sky_.Reset();
}

void ConnectionManager::OnDestroy() {
    // Start made these two subscriptions, so they end with the object and not in OnDisable;
    // OnEnable would not bring them back.
    if (GameManager* session = session_.get())
        session->RestartEvent.Unsubscribe(this, &ConnectionManager::OnRestart);
    if (BoardManager* board = loadedBoard_.get())
        board->BoardLoadingFinishedEvent.Unsubscribe(this, &ConnectionManager::OnBoardLoaded);
    instance_.Release(this);
}

} // namespace rivulet::game
