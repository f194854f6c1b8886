#pragma once
// The level's back-to-menu button on the overlay. It fades in a camera move's length
// after the level starts, fades out when the level is won or lost, and fades in again on a
// restart. It cannot be pressed while it fades, nor while it is hidden.
//
// Its click (GameUI::OnClickBackToMesh, bound by whoever builds the overlay) is gated by
// the UiButton's interactable flag, which only this component sets.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rivulet::engine {
class CanvasGroup;
class UiButton;
} // namespace rivulet::engine

namespace rivulet::game {

class BackButton : public engine::Behaviour {
public:
    engine::RoutineHandle animation;
    // The group whose alpha fades (the button's own when unset), and the button.
    engine::Ref<engine::CanvasGroup> canvasRenderer;
    engine::Ref<engine::UiButton> button;

    // Fade in or out over the tuning record's cameraAnimDuration; each replaces a fade
    // still running. The button is interactable only once a show has finished.
    void Show();
    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowAfterCameraMove();
    engine::Routine Fade(bool show);
    void SetAlpha(float alpha);
    void SetInteractable(bool interactable);

    bool subscribed_ = false;
};

} // namespace rivulet::game
