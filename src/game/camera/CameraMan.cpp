/*
 * Eases the one camera between the sizes and positions of the game's situations, with the clouds
 * started and stopped along the way. Awake takes a rate from the screen alone and Start multiplies
 * the authored size by it, so Awake has to run first. LateUpdate then watches the window and the
 * current CameraFrame, and Refit rescales what is shown. Moves get sizes already multiplied by
 * framingRate_, and MoveCamera corrects for a rate that changes on the way.
 */
#include "game/camera/CameraMan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/camera/CameraFrame.h"
#include "game/core/Style.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/Tags.h"
#include "game/scenery/CloudsParticles.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game {
namespace {

// Narrower screens than the reference see more, up to this much; wider ones never less.
constexpr float kMaxCameraRate = 1.25f;
constexpr float kMinCameraRate = 1.0f;
constexpr float kStockPositionTolerance = 0.01f;

} // namespace

float CameraMan::ScreenRate(int width, int height, float referenceProportion) {
    // Either value being zero would lead to a division by zero, so a window without an area gets
    // the neutral factor 1 instead.
    if (width <= 0 || height <= 0) return kMinCameraRate;
    const float proportion = static_cast<float>(width) / static_cast<float>(height);
    // With the 1.777777 reference, 1920 x 1200 gives 1.11; 1440 x 1080 would give 1.33 and is held
    // to 1.25; 2560 x 1080 would give 0.75 and is held to 1.
    const float rate = referenceProportion / proportion;
    if (rate >= kMaxCameraRate) return kMaxCameraRate;
    if (rate < kMinCameraRate) return kMinCameraRate;
    return rate;
}

void CameraMan::Awake() {
    cameraRate_ = ScreenRate(engine::Screen::Width(), engine::Screen::Height(), referenceScreenProportion);
    // The frame is not asked yet. fittedFrame_ is still null, so the first LateUpdate that finds a
    // frame sees a difference and fits to it.
    framingRate_ = cameraRate_;
    fittedScreen_ = engine::Screen::Size();
}

void CameraMan::Start() {
    AdjustCamerasToScreen();
    // Until the first move ends, the pinch band centres on the authored framing.
    if (engine::Camera* camera = mainCamera.get()) currentOrtSize = camera->OrthographicSize();
    if (SceneController* controller = SceneController::Instance()) {
        controller->BeforeSceneUnload.Subscribe(this, &CameraMan::BeforeSceneUnload);
        subscribed_ = true;
    }
}

void CameraMan::OnDisable() {
    if (!subscribed_) return;
    if (SceneController* controller = SceneController::Instance())
        controller->BeforeSceneUnload.Unsubscribe(this, &CameraMan::BeforeSceneUnload);
    subscribed_ = false;
}

void CameraMan::AdjustCamerasToScreen() {
    if (engine::Camera* camera = mainCamera.get())
        camera->SetOrthographicSize(camera->OrthographicSize() * framingRate_);
}

// ---- following the window ----

void CameraMan::LateUpdate() {
    const CameraFrame* frame = CameraFrame::Current(gameObject->GetWorld());
    const uint64_t version = frame ? frame->Version() : 0;
    if (engine::Screen::Size() == fittedScreen_ && frame == fittedFrame_ && version == fittedVersion_) return;
    fittedScreen_ = engine::Screen::Size();
    fittedFrame_ = frame;
    fittedVersion_ = version;
    Refit();
}

// Since least already holds cameraRate_, the result is the fitted size over situationSize. For
// example, 3.6 fitted to 4.5 at screen rate 1 gives 1.25, which also widens the transition size
// from 4.6 to 5.75. Fitting from startCameraPos keeps a panned camera from swaying the rate.
float CameraMan::FittedRate() const {
    const CameraFrame* frame = fittedFrame_;
    const engine::Camera* camera = mainCamera.get();
    if (!frame || !frame->describe || frame->situationSize <= 0.0f || !camera) return cameraRate_;
    const float least = frame->situationSize * cameraRate_;
    const float size = FitOrthographicSize(frame->describe(fittedScreen_), startCameraPos,
                                           camera->transform->Rotation(), camera->Aspect(), least);
    return cameraRate_ * size / least;
}

void CameraMan::Refit() {
    cameraRate_ = ScreenRate(fittedScreen_.x, fittedScreen_.y, referenceScreenProportion);
    const float rate = FittedRate();
    if (std::abs(rate - framingRate_) <= 1e-5f * framingRate_) return;
    // Whatever the camera shows now, and where the moves under way are headed, scales with
    // the rate (MoveCamera reads it every step).
    const float scale = rate / framingRate_;
    // Must follow the ratio above, which needs the old rate. A move under way sets the size afresh
    // from its own start values, so the scaling below is not counted twice.
    framingRate_ = rate;
    currentOrtSize *= scale;
    if (engine::Camera* camera = mainCamera.get())
        camera->SetOrthographicSize(camera->OrthographicSize() * scale);
}

// ---- the situations ----

void CameraMan::BeforeLoadLevel(engine::Transform*) {
    if (CloudsParticles* layer = clouds()) layer->StartParticles();
    const glm::vec3 to = IsInStockPosition() ? CameraPosition() : startCameraPos;
    MoveFromHere(to, kTransitionSize * framingRate_, animationCurveIn, MoveDuration());
}

void CameraMan::BeforeBackToMenu() {
    if (CloudsParticles* layer = clouds()) layer->StartParticles();
    MoveFromHere(CameraPosition(), kTransitionSize * framingRate_, animationCurveIn, MoveDuration());
}

void CameraMan::AfterLevelLoad(const std::string& sceneName) {
    const bool menu = sceneName == Tags::SCENE_MENU;
    const bool level = sceneName == Tags::SCENE_GAME;
    if (menu || level) {
        // Placed first, so the move is a pure zoom from the stock position.
        transform->SetPosition(startCameraPos);
        // The move starts from the transition size, whatever size is shown, because that is where
        // the move before the load was heading.
        const float size = (menu ? kMenuSize : kLevelSize) * framingRate_;
        StopOldAndStartNew(MoveCamera(mainCamera.get(), startCameraPos, startCameraPos,
                                      kTransitionSize * framingRate_, size, animationCurveOut,
                                      MoveDuration()));
    }
    CloudsAway();
}

void CameraMan::OnLevelPassed() {
    const LevelLoader* loader = LevelLoader::Instance();
    const bool chapterFinal = loader && loader->IsTheFinalOfAChapter();
    const float dialogDelay = Style::Instance()->style.dialogDelay;
    const float veilDelay = chapterFinal ? kFinalLevelVeilDelay * dialogDelay : 0.0f;
    if (CloudsParticles* layer = clouds()) layer->StartRoutine(layer->StartParticlesForDialog(veilDelay));

    const glm::vec3 to = chapterFinal ? loader->FinalLevelCameraMoveTo() : CameraPosition();
    const float duration = chapterFinal ? kFinalLevelMoveStretch * MoveDuration() : MoveDuration();
    MoveFromHere(to, kDialogSize * framingRate_, engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), duration);
}

void CameraMan::OnClickRestart() {
    // cameraLastPos is copied into the argument before the new move overwrites it with the
    // camera's present position.
    if (mainCamera) MoveFromHere(cameraLastPos, kLevelSize * framingRate_, animationCurveOut, MoveDuration());
    CloudsAway();
}

void CameraMan::FinishTransition() {
    CloudsAway();
}

void CameraMan::BeforeSceneUnload(const std::string& sceneName) {
    if (sceneName != Tags::SCENE_GAME) return;
    const LevelLoader* loader = LevelLoader::Instance();
    if (loader && loader->IsTheFinalOfAChapter()) transform->SetPosition(startCameraPos);
}

void CameraMan::CloudsAway() {
    CloudsParticles* layer = clouds();
    if (!layer) return;
    layer->AdjustForTransition();
    layer->StopParticles();
}

// ---- moves ----

engine::Routine CameraMan::MoveCamera(engine::Camera* camera, glm::vec3 from, glm::vec3 to, float ortSizeFrom,
                                      float ortSizeTo, engine::Curve curve, float duration) {
    // The Ref is read again at every step because the camera can go away while the routine waits;
    // the move then ends without touching currentOrtSize.
    const engine::Ref<engine::Camera> moved = camera;
    if (moved) cameraLastPos = moved->transform->Position();
    // A window resized during the move scales where it goes.
    const float rateAtStart = framingRate_;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        engine::Camera* view = moved.get();
        if (!view) co_return;
        // Time is added before the curve is read, so the first step already moves. With a duration
        // of 0.5 and steps of 0.2 the curve is read at 0.4, 0.8 and 1.2, after which the loop
        // ends.
        elapsed += engine::Time::SmoothDeltaTime();
        const float f = std::clamp(curve.Evaluate(elapsed / duration), 0.0f, 1.0f);
        view->transform->SetPosition(glm::mix(from, to, f));
        // The given sizes carry the rate of the start: a move to 3.6 begun at rate 1 heads for 4.5
        // once the rate is 1.25.
        view->SetOrthographicSize((ortSizeFrom + (ortSizeTo - ortSizeFrom) * f) *
                                  (framingRate_ / rateAtStart));
        co_await engine::NextFrame{};
    }
    // This overwrites what Refit scaled during the move, so the same correction is needed here.
    currentOrtSize = ortSizeTo * (framingRate_ / rateAtStart);
    if (engine::Camera* view = moved.get()) view->transform->SetPosition(to);
}

void CameraMan::StopOldAndStartNew(engine::Routine routine) {
    ReplaceRoutine(animation, std::move(routine));
}

// MoveCamera takes its curve by value, so the routine keeps its own copy and does not depend on
// the caller's, which in OnLevelPassed is a temporary.
void CameraMan::MoveFromHere(glm::vec3 to, float ortSizeTo, const engine::Curve& curve, float duration) {
    StopOldAndStartNew(
        MoveCamera(mainCamera.get(), CameraPosition(), to, CameraSize(), ortSizeTo, curve, duration));
}

// ---- helpers ----

bool CameraMan::IsInStockPosition() const {
    return std::abs(glm::length(transform->Position()) - glm::length(startCameraPos)) <=
           kStockPositionTolerance;
}

glm::vec3 CameraMan::CameraPosition() const {
    const engine::Camera* camera = mainCamera.get();
    return camera ? camera->transform->Position() : transform->Position();
}

float CameraMan::CameraSize() const {
    const engine::Camera* camera = mainCamera.get();
    return camera ? camera->OrthographicSize() : currentOrtSize;
}

float CameraMan::MoveDuration() {
    return Style::Instance()->style.cameraAnimDuration;
}

} // namespace rivulet::game
