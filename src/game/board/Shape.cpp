#include "game/board/Shape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardBatching.h"
#include "game/board/BoardManager.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Style.h"
#include "game/rules/GameManager.h"
#include "game/widgets/UserActivity.h"

#include <algorithm>
#include <array>

namespace rivulet::game {
namespace {

constexpr float kQuarterTurnDegrees = 90.0f;

// The four mirror images of a fixed straight: the channel looks the same, the model's
// details (stones, wear) do not.
constexpr std::array<glm::vec3, 4> kMirrorScales = {glm::vec3(1, 1, 1), glm::vec3(1, 1, -1),
                                                    glm::vec3(-1, 1, 1), glm::vec3(-1, 1, -1)};

const StyleAsset& Tuning() {
    return Style::Instance()->style;
}

} // namespace

void Shape::Awake() {
    RandomizeStraightFixed();
}

void Shape::Start() {
    cell = GetComponentInParent<AbstractCell>();
    spriteAO = GetComponentInChildren<engine::SpriteRenderer>();
}

// ---- taps and refusals ----

void Shape::OnClick() {
    if (rotating) return;
    // Even a refused tap is the player at work: the frame rate comes back up.
    UserActivity::Report();
    StartRotating();
}

void Shape::StartRotating() {
    if (CellForbidsTurning() || !LevelRunning() || IsFixedType() || rotating) return;
    if (!IsActiveAndEnabled()) return; // its turn routine could not run, so it would never end
    BeginTurn(false);
}

bool Shape::Undo() {
    if (rotating || !IsActiveAndEnabled()) return false;
    BeginTurn(true);
    return true;
}

bool Shape::CellForbidsTurning() const {
    // A piece outside any cell (a model on show) has no role that forbids it.
    const AbstractCell* enclosing = cell ? cell.get() : GetComponentInParent<AbstractCell>();
    return enclosing && enclosing->LinkType != LinkTypeEnum::Regular;
}

bool Shape::LevelRunning() const {
    const GameManager* session = GameManager::Instance();
    return session && session->gameRunning();
}

bool Shape::IsFixedType() const {
    return ShapeType == ShapeTypeEnum::StraightFixed || ShapeType == ShapeTypeEnum::CornerFixed ||
           ShapeType == ShapeTypeEnum::TeeFixed;
}

// ---- the turn ----

void Shape::BeginTurn(bool undo) {
    performingUndo = undo;
    StartSetStaticRoutine(SetStatic(false, !undo));
    StartRotateEvent(this);
    // Marked before the routine's first step so that a turn that completes in that step (a
    // zero duration) is not left marked as turning for ever.
    rotating = true;
    StartRoutine(Turn());
}

engine::Routine Shape::Turn() {
    TurnProgress turn;
    turn.duration = Tuning().rotationDuration;
    turn.rotation = transform->LocalEulerAngles();
    turn.displacement = transform->LocalPosition();
    if (turn.duration <= 0.0f) {
        // Without a duration the whole turn is one step; the curves' end values still apply.
        ApplyTurnStep(turn, 1.0f);
        co_await engine::NextFrame{};
    }
    while (turn.elapsed < turn.duration) {
        turn.elapsed = std::min(turn.elapsed + engine::Time::DeltaTime(), turn.duration);
        ApplyTurnStep(turn, std::clamp(turn.elapsed / turn.duration, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    rotating = false;
    FinishRotateEvent(this, performingUndo ? RotationType::Undo : RotationType::Normal);
    performingUndo = false;
}

void Shape::ApplyTurnStep(TurnProgress& turn, float t) {
    const StyleAsset& tuning = Tuning();
    float angle = tuning.rotationCurve.Evaluate(t) * kQuarterTurnDegrees;
    if (performingUndo) angle = -angle;
    turn.rotation.y += angle - turn.prevRotationProgress;
    transform->SetLocalEulerAngles(turn.rotation);

    // Reduced motion turns the piece where it lies.
    const float liftHeight = PlayerSettings::ReducedMotion() ? 0.0f : tuning.liftHeight;
    const float lift = tuning.liftCurve.Evaluate(t) * liftHeight;
    turn.displacement.y += lift - turn.prevDisplacement;
    transform->SetLocalPosition(turn.displacement);

    if (engine::SpriteRenderer* shadow = spriteAO.get()) {
        // The shadow stays on the ground while the piece rises and falls.
        engine::Transform& shadowTransform = shadow->gameObject->transform;
        shadowTransform.SetPosition(shadowTransform.Position() -
                                    glm::vec3(0.0f, lift - turn.prevDisplacement, 0.0f));
        glm::vec4 color = shadow->Color();
        color.w = tuning.AOAlphaCurve.Evaluate(t);
        shadow->SetColor(color);
    }
    turn.prevDisplacement = lift;
    turn.prevRotationProgress = angle;
}

// ---- batching ----

engine::Routine Shape::SetStatic(bool enable, bool cw) {
    if (!enable) {
        if (BoardBatching* batcher = Batcher(); batcher && meshFilter)
            batcher->RotateShapeMesh(meshFilter->gameObject, cw);
    } else {
        co_await engine::Seconds{delay};
        if (BoardBatching* batcher = Batcher(); batcher && meshFilter)
            batcher->AddToBatch(meshFilter->gameObject);
    }
    co_await engine::NextFrame{};
}

BoardBatching* Shape::Batcher() {
    const BoardManager* board = BoardManager::Instance();
    return board ? board->boardBatching.get() : nullptr;
}

void Shape::StartSetStaticRoutine(engine::Routine routine) {
    ReplaceRoutine(setStaticRoutine, std::move(routine));
}

// ---- animation hooks ----

void Shape::StartRotate() {
    rotating = true;
}

void Shape::ApplyRotation() {
    rotating = false;
}

void Shape::FinishRotate() {
    rotating = false;
    FireRotateFinishEvent();
    StartSetStaticRoutine(SetStatic(true, true));
}

void Shape::FireRotateFinishEvent() {
    FinishRotateEvent(this, performingUndo ? RotationType::Undo : RotationType::Normal);
}

// ---- fixed straights ----

void Shape::RandomizeStraightFixed() {
    if (ShapeType != ShapeTypeEnum::StraightFixed || !meshFilter) return;
    const int mirror = engine::Random::Shared().Range(0, static_cast<int>(kMirrorScales.size()));
    meshFilter->gameObject->transform.SetLocalScale(kMirrorScales[static_cast<std::size_t>(mirror)]);
}

} // namespace rivulet::game
