/*
 * Runs the dialog from a stored callback: ShowAdThenDialog keeps it in targetDialog_, and either
 * OnAdClosed or WaitAndShowDialog calls it after deciding on the rating prompt. ShowWinDialog and
 * ShowLooseDialog fill in the texts and start Show, with ShowStars running beside it for a win.
 * The show animation's end event enables the buttons, and a click passes the choice to GameManager
 * and then hides everything through PrepareToHide. Start has to run before either dialog is filled
 * in, because it records the resting position, the animator and the buttons.
 */
#include "game/flow/GameOverDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/Style.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Romanizer.h"
#include "game/flow/Star.h"
#include "game/lookups/Lookups.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/services/CommercialBreak.h"
#include "game/services/StringExtensions.h"
#include "game/services/rating/PleaseRateGameDialog.h"

#include <algorithm>

namespace rivulet::game {
namespace {

// The drawn number is appended to the LANG_WIN key, so each index in the range needs its own
// localized text.
constexpr int kWinTitles = 7;
constexpr int kRatePromptEvery = 4;

int CurrentLevelNumber() {
    const LevelLoader* loader = LevelLoader::Instance();
    // Without a loader this gives level 0, for which no rating prompt is due.
    return loader ? loader->LevelNumber() : 0;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void GameOverDialog::Awake() {
    show_ = engine::Animator::StringToHash(kShowTrigger);
    hide_ = engine::Animator::StringToHash(kHideTrigger);
}

void GameOverDialog::Start() {
    animator_ = GetComponent<engine::Animator>();
    rectTransform_ = GetComponent<engine::RectTransform>();
    originalPosition_ = transform->LocalPosition();
    buttons_.clear();
    for (engine::UiButton* button : gameObject->GetComponentsInChildren<engine::UiButton>(true))
        buttons_.emplace_back(button);
    if (animator_) animator_->EventRaised.Subscribe(this, &GameOverDialog::OnAnimationEvent);
}

void GameOverDialog::OnDestroy() {
    if (animator_) animator_->EventRaised.Unsubscribe(this, &GameOverDialog::OnAnimationEvent);
}

// ---- the session's entry ----

void GameOverDialog::ShowAdThenDialog(Dialog dialog) {
    targetDialog_ = std::move(dialog);
    const CommercialBreakHooks& ads = commercialBreakHooks;
    if (ads.willShowAd && ads.showInterstitialWithDelay && ads.willShowAd()) {
        if (commercialBreak) commercialBreak->Show();
        // Raised before the request, so that a close reported from inside that call is still
        // accepted by OnAdClosed.
        awaitingAd_ = true;
        // The callback holds a Ref and tests it, because the dialog may be gone by the time the
        // advertisement closes.
        ads.showInterstitialWithDelay(adsDelay, [dialog = engine::Ref<GameOverDialog>(this)] {
            if (dialog) dialog->OnAdClosed();
        });
        return;
    }
    StartRoutine(WaitAndShowDialog(targetDialog_));
}

void GameOverDialog::OnAdClosed() {
    // Only the break this dialog asked for; a late or repeated report is ignored.
    if (!awaitingAd_) return;
    awaitingAd_ = false;
    if (commercialBreak) commercialBreak->Hide();
    // A player who restarted while the advertisement ran is playing again: no dialog.
    const bool playing = gameManager && gameManager->gameRunning();
    if (playing) return;
    // The same decision as without an advertisement, or the last level's prompt stays.
    ShowRatePromptIfDue();
    if (targetDialog_) targetDialog_();
}

// ---- filling in ----

void GameOverDialog::ShowWinDialog(int chapter, int level, int pStars) {
    if (InDesignRoom()) return;
    // Held to the stars that exist: with three children 5 becomes 3, and without a row it becomes
    // 0. The budget line below tests the raw pStars instead, so a missing row alone does not bring
    // it up.
    const int stars = std::clamp(pStars, 0, starsBackground ? starsBackground->transform.ChildCount() : 0);
    starsCount_ = stars;
    SetActive(starsBackground, true);
    // A win with no stars is a level without a budget: the line says so.
    SetActive(noBudgetLine.get(), pStars <= 0);
    // Undoes the raise that an earlier loss dialog may have left.
    transform->SetLocalPosition(originalPosition_);
    const int titleIndex = engine::Random::Shared().Range(0, kWinTitles);
    if (title)
        title->text = StringExtensions::Localize(std::string(Tags::LANG_WIN) + std::to_string(titleIndex));
    if (chapterAndLevel) chapterAndLevel->text = ChapterAndLevelText(chapter, level);
    StartRoutine(Show());
    StartRoutine(ShowStars(stars));
}

void GameOverDialog::ShowLooseDialog(int chapter, int level) {
    starsCount_ = 0;
    SetActive(starsBackground, false);
    SetActive(noBudgetLine.get(), false);
    // Measured from the recorded position, not the current one, so repeated losses do not climb
    // further.
    transform->SetLocalPosition(originalPosition_ + glm::vec3(0.0f, kLossRaise, 0.0f));
    if (title) title->text = StringExtensions::Localize(std::string(Tags::LANG_LOOSE));
    if (chapterAndLevel) chapterAndLevel->text = ChapterAndLevelText(chapter, level);
    StartRoutine(Show());
}

std::string GameOverDialog::ChapterAndLevelText(int chapter, int level) {
    return Romanizer(chapter) + " - " + StringExtensions::Localize(std::string(Tags::LANG_LEVEL)) + " " +
           std::to_string(level + 1);
}

void GameOverDialog::ShowTargetDialog() {
    if (targetDialog_) targetDialog_();
}

// ---- the buttons ----

void GameOverDialog::OnClickRestart(engine::UiButton*) {
    OnButtonClicked(&GameManager::OnClickRestart);
}

void GameOverDialog::OnClickContinue(engine::UiButton*) {
    OnButtonClicked(&GameManager::OnClickContinue);
}

void GameOverDialog::OnClickBackButton(engine::UiButton*) {
    OnButtonClicked(&GameManager::OnClickBackButton);
}

void GameOverDialog::OnButtonClicked(void (GameManager::*choice)()) {
    // The choice runs first; the dialog hides even when no gameManager is set.
    if (gameManager) (gameManager.get()->*choice)();
    PrepareToHide();
}

void GameOverDialog::PrepareToHide() {
    SetButtonsInteractable(false);
    // Stops a Show or ShowStars that is still waiting, which would otherwise bring the dialog or a
    // star back after the hide. It must come before the fade-out below, or that new routine would
    // be stopped as well.
    StopAllRoutines();
    HideStars();
    Hide();
    StartRoutine(FadeBackdrop(0.0f));
}

void GameOverDialog::Hide() {
    if (!animator_) return;
    // ShowAnimEnd leaves the animator disabled, so it is switched on before the trigger is set.
    // The opposite trigger is cleared so that a show still pending cannot follow the hide.
    animator_->SetEnabled(true);
    animator_->ResetTrigger(show_);
    animator_->SetTrigger(hide_);
}

void GameOverDialog::HideStars() {
    if (!starsBackground) return;
    const engine::Transform& row = starsBackground->transform;
    // Only the stars the last win brought in are hidden; after a loss the count is 0 and the loop
    // does nothing.
    for (int i = 0; i < std::min(starsCount_, row.ChildCount()); ++i)
        if (Star* star = row.GetChild(i)->gameObject->GetComponent<Star>()) star->Hide();
}

void GameOverDialog::ShowAnimEnd() {
    // With a hide already requested, going on would disable the animator that has to play it and
    // make the buttons work again on a closing dialog.
    if (animator_ && animator_->IsTriggerSet(kHideTrigger)) return;
    if (animator_) animator_->SetEnabled(false);
    SetButtonsInteractable(true);
}

void GameOverDialog::SetButtonsInteractable(bool interactable) {
    for (const auto& button : buttons_)
        if (button) button->interactable = interactable;
}

void GameOverDialog::OnAnimationEvent(const std::string& name) {
    if (name == kShowAnimEndEvent) ShowAnimEnd();
}

// ---- routines ----

engine::Routine GameOverDialog::Show() {
    co_await engine::Seconds{DialogDelay()};
    StartRoutine(FadeBackdrop(kBackdropAlpha));
    if (!animator_) co_return;
    animator_->SetEnabled(true);
    animator_->ResetTrigger(hide_);
    animator_->SetTrigger(show_);
}

engine::Routine GameOverDialog::FadeBackdrop(float to) {
    const engine::Ref<engine::CanvasGroup> veil = backdrop;
    if (!veil) co_return;
    // Starting from the current alpha lets a hide take over a half-finished fade without a jump:
    // from 0.4 it goes down to 0 over the same 0.3 seconds.
    const float from = veil->alpha;
    for (float elapsed = 0.0f; elapsed < kBackdropFadeSeconds;) {
        elapsed += engine::Time::SmoothDeltaTime();
        // Fetched anew each frame, because the veil may be destroyed while the routine waits.
        engine::CanvasGroup* group = veil.get();
        if (!group) co_return;
        // The min makes the last step land exactly on the target. Fading from 0 to 0.8, the alpha
        // is 0.4 after 0.15 seconds.
        group->alpha = from + (to - from) * std::min(elapsed / kBackdropFadeSeconds, 1.0f);
        gameObject->GetWorld().MarkVisualChange();
        co_await engine::NextFrame{};
    }
}

engine::Routine GameOverDialog::ShowStars(int pStars) {
    const float starDuration = Style::Instance()->style.singleStarAnimDuration;
    co_await engine::Seconds{DialogDelay()};
    // One extra star duration passes before the first star. With a delay of 1 second and a
    // duration of 0.5, stars come at 1.5, 2.0 and 2.5 seconds.
    co_await engine::Seconds{starDuration};
    for (int i = 0; i < pStars; ++i) {
        if (starsBackground && i < starsBackground->transform.ChildCount())
            if (Star* star = starsBackground->transform.GetChild(i)->gameObject->GetComponent<Star>())
                star->Show();
        co_await engine::Seconds{starDuration};
    }
}

// The action is taken by value, so the routine keeps its own copy across the wait even if
// targetDialog_ is replaced meanwhile.
engine::Routine GameOverDialog::WaitAndShowDialog(Dialog dialog) {
    co_await engine::NextFrame{};
    ShowRatePromptIfDue();
    if (dialog) dialog();
}

void GameOverDialog::ShowRatePromptIfDue() {
    // Without a prompt to show, the divider stays.
    const bool due = pleaseRateGameDialog && IsRatePromptDue(CurrentLevelNumber());
    SetActive(bottomDivider, !due);
    SetActive(pleaseRateGameDialog ? pleaseRateGameDialog->gameObject : nullptr, due);
}

float GameOverDialog::DialogDelay() {
    const float delay = Style::Instance()->style.dialogDelay;
    const LevelLoader* loader = LevelLoader::Instance();
    // Show and ShowStars both wait for this value, which keeps the stars in step with the dialog;
    // a delay of 0.5 becomes 1.5 after a chapter's last level.
    return loader && loader->IsLastLevelAtChapter() ? 3.0f * delay : delay;
}

bool GameOverDialog::IsRatePromptDue(int level) {
    // Without this check level -1 would count as due, since -1 + 1 is 0 and divides by 4. Counting
    // from 0, levels 3, 7 and 11 are due.
    if (level < 0) return false;
    return !PleaseRateGameDialog::Rated() && (level + 1) % kRatePromptEvery == 0;
}

} // namespace rivulet::game
