#pragma once
// The end-of-level overlay: the outcome of the level and the player's three choices,
// restart, continue and back to the menu, handed to the session controller.
//
// It answers the session controller the way the end-of-level dialog does: the controller
// asks for the dialog (ShowAdThenDialog) with a callback that fills in the win or the loss
// view, and the overlay runs that callback once the tuning record's dialogDelay has passed,
// so the camera's move to the dialog framing is under way first. Until it shows, the
// overlay neither draws nor catches pointers.
//
// Sections: building, showing, the choices.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace rivulet::engine {
class GameObject;
class Transform;
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class LevelEndOverlay : public engine::Behaviour {
public:
    // Above the level's own controls, below the start-up scene's fader.
    static constexpr int kSortOrder = 50;

    // ---- building ----
    // Makes the overlay's canvas and its hidden panel under `parent` (a root when null).
    static LevelEndOverlay* Create(engine::Transform* parent = nullptr);

    engine::Ref<engine::GameObject> panel; // everything the overlay shows
    engine::Ref<engine::UiText> title;     // "Level 3" and the outcome
    engine::Ref<engine::UiText> stars;     // the stars earned; empty after a loss or in Simple
    engine::Ref<engine::UiButton> restartButton;
    engine::Ref<engine::UiButton> continueButton;
    engine::Ref<engine::UiButton> backButton;

    // ---- showing ----
    // Runs `showDialog` after the dialog delay; a newer request replaces one still waiting.
    void ShowAdThenDialog(std::function<void()> showDialog);
    // The win view of level `level` (from 0) of chapter `chapter` with 0 to 3 stars.
    void ShowWinDialog(int chapter, int level, int starsCount);
    void ShowLooseDialog(int chapter, int level);
    // Hides the panel and drops a request still waiting.
    void Hide();
    bool IsShown() const;

    // The stars row for 0 to 3 stars: filled and empty stars, three in all; empty for 0.
    static std::string StarsText(int starsCount);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowAfterDelay(std::function<void()> showDialog);
    void Show(const std::string& heading, const std::string& starsRow);

    // ---- the choices ----
    void OnRestartClicked();
    void OnContinueClicked();
    void OnBackClicked();

    engine::RoutineHandle pending_;
};

} // namespace rivulet::game
