#pragma once
// Drives the game's one orthographic camera across the whole run: the fixed framing of
// each situation (menu, level, dialog, and the transition behind the clouds), the moves
// between them, and the clouds layer that covers every scene change.
//
// Each situation has one size, authored for a 16:9 screen and multiplied by the framing
// rate: the screen's factor cameraRate (1 for 16:9 and wider, up to 1.25 for narrower
// screens, which see more), widened further where the scene's CameraFrame (the board, the
// chapter's path) would not fit with its margins. Both follow the window: when its size or
// shape changes, or the frame does, every size (the one shown, the moves under way, the
// pinch's band) is scaled to the new rate in the same frame.
//
// Every move goes through StopOldAndStartNew, so at most one runs and a new one takes
// over from wherever the camera stands. The controller sits on the camera's own object.
//
// Sections: settings and state, the situations, moves, helpers.

#include "engine/core/Behaviour.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {
class Camera;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {

class CameraFrame;
class CloudsParticles;

class CameraMan : public engine::Behaviour {
public:
    // ---- settings and state ----
    engine::Ref<CloudsParticles> cloudsParticles;
    engine::Ref<engine::Camera> mainCamera;
    // Where the camera stood when the latest move began (a restart returns there).
    glm::vec3 cameraLastPos{0.0f};
    // Moves into a scene change, and out of one or back into play.
    engine::Curve animationCurveIn = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Curve animationCurveOut = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The move that runs now, or ran last.
    engine::RoutineHandle animation;
    // Width over height of the screen the sizes below are made for.
    static constexpr float kReferenceScreenProportion = 1.777777f;
    float referenceScreenProportion = kReferenceScreenProportion;
    // The stock camera position; code never writes it.
    glm::vec3 startCameraPos{0.0f};
    // The target size of the latest finished move; the pinch zoom stays within
    // -1 .. +0.5 of it.
    float currentOrtSize = 0.0f;

    // Orthographic sizes of the situations, before cameraRate.
    static constexpr float kTransitionSize = 4.6f;
    static constexpr float kMenuSize = 5.5f;
    static constexpr float kLevelSize = 3.6f;
    static constexpr float kDialogSize = 4.2f;
    // The dialog move on a chapter's last level is slower, and its veil later.
    static constexpr float kFinalLevelMoveStretch = 2.5f;
    static constexpr float kFinalLevelVeilDelay = 3.0f;

    CloudsParticles* clouds() const { return cloudsParticles.get(); }
    // The screen's factor alone.
    float cameraRate() const { return cameraRate_; }
    // The factor every situation's size is multiplied by: cameraRate, widened for the frame.
    float FramingRate() const { return framingRate_; }

    // The factor for a screen of `width` x `height` pixels: reference / proportion, held
    // to 1 .. 1.25.
    static float ScreenRate(int width, int height, float referenceProportion);

    // ---- the situations ----
    // Before the level scene loads: clouds in, back to the stock position if the camera
    // left it, zoom to the transition size. The button is not used.
    void BeforeLoadLevel(engine::Transform* levelButton);
    // Before the menu loads: clouds in, zoom to the transition size where the camera is.
    void BeforeBackToMenu();
    // After a scene has loaded: from the stock position, zoom to the menu's or the
    // level's size; the clouds go away (also for any other scene, without a move).
    void AfterLevelLoad(const std::string& sceneName);
    // A level has ended: zoom to the dialog size (on a chapter's last level, slower, to
    // the chapter's final view) and bring in the dialog veil.
    void OnLevelPassed();
    // Back to where the dialog move began, at the play size; the clouds go away.
    void OnClickRestart();
    // The clouds go away, with no move.
    void FinishTransition();
    // Leaving the last level of a chapter puts the camera straight back on its stock
    // position, so that the next scene starts from there.
    void BeforeSceneUnload(const std::string& sceneName);

    // ---- moves ----
    // A move of `camera` from `from` to `to` and between the sizes, eased by `curve` over
    // `duration` seconds. Its first step, at once, records cameraLastPos. When it ends the
    // camera stands exactly on `to` and currentOrtSize takes `ortSizeTo`; the size itself
    // keeps its last eased value (a zero or negative duration leaves it unchanged).
    engine::Routine MoveCamera(engine::Camera* camera, glm::vec3 from, glm::vec3 to, float ortSizeFrom,
                               float ortSizeTo, engine::Curve curve, float duration);
    // Stops the move in `animation` where it stands and starts `routine` in its place.
    void StopOldAndStartNew(engine::Routine routine);

    // ---- helpers ----
    float AdjustFloatToScreen(float ortSize) const { return framingRate_ * ortSize; }
    // Whether the controller's object is as far from the origin as startCameraPos (within
    // 0.01). Only the distances are compared.
    bool IsInStockPosition() const;

protected:
    void Awake() override;
    void Start() override;
    // Follows the window and the scene's frame.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void AdjustCamerasToScreen();
    // The framing rate for the screen and frame of now.
    float FittedRate() const;
    void Refit();
    void CloudsAway();
    // A move from where the camera stands now.
    void MoveFromHere(glm::vec3 to, float ortSizeTo, const engine::Curve& curve, float duration);
    glm::vec3 CameraPosition() const;
    float CameraSize() const;
    static float MoveDuration();

    float cameraRate_ = 1.0f;
    float framingRate_ = 1.0f;
    bool subscribed_ = false;
    // What the framing rate was fitted to.
    glm::ivec2 fittedScreen_{0};
    const CameraFrame* fittedFrame_ = nullptr;
    uint64_t fittedVersion_ = 0;
};

} // namespace rivulet::game
