#pragma once
// The one dialog at the end of a level, for both outcomes. The session controller hands
// it the action that fills it in (ShowAdThenDialog); the dialog first lets a commercial
// break run when one is due (and comes up after it in every case: an advertisement that
// cannot show counts as closed), then fills in the title (one of seven win titles, or the
// loss title) and the line with chapter and level, plays its show animation after the
// dialog delay and, for a win, brings in the earned stars one by one. Every fourth level
// of a chapter, until the player has rated the game, the rating prompt takes the place of
// the bottom divider. Its three buttons hand back to the session controller.
//
// The dialog delay is the tuning record's dialogDelay, three times that after a chapter's
// last level (the camera takes the long way to the chapter's final view then).
//
// Sections: settings, the session's entry, filling in, the buttons, routines.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace rivulet::engine {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class CommercialBreak;
class GameManager;
class PleaseRateGameDialog;

class GameOverDialog : public engine::Behaviour {
public:
    // The pending action that fills the dialog in and shows it.
    using Dialog = std::function<void()>;

    // What the dialog asks of the advertising rules (the level overlay wires them to the
    // advertising manager). Unset parts read as "no advertisement is due": the dialog then
    // shows directly.
    struct CommercialBreakHooks {
        // Whether an interstitial will show now.
        std::function<bool()> willShowAd;
        // Shows one after `delay` seconds and calls `closed` once it has closed, or could
        // not show at all.
        std::function<void(float delay, std::function<void()> closed)> showInterstitialWithDelay;
    };

    // ---- settings (set by the scene builder) ----
    engine::Ref<GameManager> gameManager;
    // Holds the stars: child i is star i.
    engine::Ref<engine::GameObject> starsBackground;
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> chapterAndLevel;
    // The screen shown around an advertisement, and the rating prompt; either may be unset.
    engine::Ref<CommercialBreak> commercialBreak;
    engine::Ref<PleaseRateGameDialog> pleaseRateGameDialog;
    engine::Ref<engine::GameObject> bottomDivider;
    // The line that says why a level without a budget earns no stars; shown by such a win.
    engine::Ref<engine::GameObject> noBudgetLine;
    // A veil over the whole picture behind the dialog, so that nothing of the level shows
    // between its parts; it fades in and out with the dialog. May be unset.
    engine::Ref<engine::CanvasGroup> backdrop;
    float adsDelay = 3.0f;
    CommercialBreakHooks commercialBreakHooks;

    // Stars shown by the last win dialog.
    int starsCount() const { return starsCount_; }

    // ---- the session's entry ----
    // Runs a due commercial break first, then (a frame later) `dialog`.
    void ShowAdThenDialog(Dialog dialog);
    void OnAdClosed();

    // ---- filling in ----
    // Chapter and level from 0. Nothing happens in the level design room.
    void ShowWinDialog(int chapter, int level, int pStars);
    void ShowLooseDialog(int chapter, int level);
    void ShowWinDialog() { ShowWinDialog(0, 0, 0); }
    void ShowLooseDialog() { ShowLooseDialog(0, 0); }
    // "II - Level 7" for chapter 1, level 6, in the current language.
    static std::string ChapterAndLevelText(int chapter, int level);
    // Runs the last requested action again.
    void ShowTargetDialog();

    // ---- the buttons ----
    void OnClickRestart(engine::UiButton* button);
    void OnClickContinue(engine::UiButton* button);
    void OnClickBackButton(engine::UiButton* button);
    // Buttons off, every routine of the dialog stopped, the shown stars out, the hide
    // animation on.
    void PrepareToHide();
    void Hide();
    void HideDialog() { Hide(); }
    void HideStars();
    // The show animation's end: the buttons work from here on (unless a hide began).
    void ShowAnimEnd();
    void SetButtonsInteractable(bool interactable);

    // ---- routines ----
    engine::Routine Show();
    engine::Routine ShowStars(int pStars);
    engine::Routine WaitAndShowDialog(Dialog dialog);
    engine::Routine FadeBackdrop(float to);
    // dialogDelay, or three times it after a chapter's last level.
    static float DialogDelay();
    // Whether the rating prompt is due after level `level` (from 0).
    static bool IsRatePromptDue(int level);

    // Animation triggers, states and the show animation's end event.
    static constexpr const char* kShowTrigger = "show";
    static constexpr const char* kHideTrigger = "hide";
    static constexpr const char* kShowAnimEndEvent = "ShowAnimEnd";
    // How far a loss dialog sits above a win dialog (it has no stars row).
    static constexpr float kLossRaise = 100.0f;
    // The backdrop's alpha while the dialog shows, and its fade's length either way.
    static constexpr float kBackdropAlpha = 0.8f;
    static constexpr float kBackdropFadeSeconds = 0.3f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnimationEvent(const std::string& name);
    void ShowRatePromptIfDue();
    void OnButtonClicked(void (GameManager::*choice)());

    Dialog targetDialog_;
    int starsCount_ = 0;
    int show_ = 0;
    int hide_ = 0;
    glm::vec3 originalPosition_{0.0f};
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::RectTransform> rectTransform_;
    std::vector<engine::Ref<engine::UiButton>> buttons_;
    bool awaitingAd_ = false;
};

} // namespace rivulet::game
