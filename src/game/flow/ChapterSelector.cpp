/*
 * Brings wheel steps, NextChapter, PrevChapter and outside calls together in SetChapter, which
 * stores the clamped number, informs the indicator row, replaces the running slide and refreshes
 * the arrows. TransitionToChapter then moves scrollable frame by frame and culls after each step.
 * Awake finds the parts before Start makes the first selection, and Start rescales stickingDist
 * ahead of it, because the slide's target and the culling reach are both computed from that
 * distance. chapter changes at once, while the carousel's position lags behind until the slide
 * lands.
 */
#include "game/flow/ChapterSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraMan.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicatorClick.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/Chapters.h"
#include "game/flow/LevelLoader.h"
#include "game/keyboard/FocusScope.h"
#include "game/progress/SaveManager.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game {

void ChapterSelector::Awake() {
    FindParts();
}

void ChapterSelector::FindParts() {
    for (ChapterIndicatorClick* click : gameObject->GetComponentsInChildren<ChapterIndicatorClick>(true))
        click->chapterSelector = this;
    chaptersScript = GetComponent<Chapters>();
    chapterIndicators = gameObject->GetComponentInChildren<ChapterIndicators>(true);
    for (ChangeChapterButton* button : gameObject->GetComponentsInChildren<ChangeChapterButton>(true)) {
        // Any type other than Prev counts as next, and with several of a kind the last one found
        // is kept.
        if (button->buttonType == ChangeChapterButtonType::Prev)
            prevButton = button;
        else
            nextButton = button;
    }
}

void ChapterSelector::OnEnable() {
    if (LevelLoader* loader = LevelLoader::Instance()) {
        loader->MenuLoadedEvent.Subscribe(this, &ChapterSelector::OnMenuLoaded);
        menuLoadedSubscribed_ = true;
    }
}

void ChapterSelector::OnDisable() {
    if (!menuLoadedSubscribed_) return;
    menuLoadedSubscribed_ = false;
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->MenuLoadedEvent.Unsubscribe(this, &ChapterSelector::OnMenuLoaded);
}

void ChapterSelector::Start() {
    const engine::Camera* camera = engine::Camera::Main();
    const CameraMan* cameraMan = camera ? camera->GetComponent<CameraMan>() : nullptr;
    // The rate is a divisor here and in ChaptersCulling, so zero or less is refused and cameraRate
    // keeps its 1. At a rate of 1.25 a stickingDist of 25 becomes 20.
    if (cameraMan && cameraMan->cameraRate() > 0.0f) {
        cameraRate = cameraMan->cameraRate();
        if (scrollable) scrollable->SetLocalScale(scrollable->LocalScale() / cameraRate);
        stickingDist /= cameraRate;
    }
    const SaveManager* progress = SaveManager::Instance();
    SetChapter(progress ? progress->CurrentChapterNum() : 0, false);
}

int ChapterSelector::TotalChaptersCount() const {
    if (const LevelLoader* loader = LevelLoader::Instance()) return loader->TotalChaptersCount();
    return chaptersScript ? static_cast<int>(chaptersScript->chapters.size()) : 0;
}

void ChapterSelector::NextChapter() {
    // The inner max keeps the upper bound at 0 when there are no chapters, since std::clamp must
    // not get a bound of -1 below its lower one. With five chapters, 4 + 1 is held to 4 and
    // nothing happens.
    const int next = std::clamp(chapter + 1, 0, std::max(TotalChaptersCount() - 1, 0));
    if (next != chapter) SetChapter(next, true);
}

void ChapterSelector::PrevChapter() {
    const int previous = std::clamp(chapter - 1, 0, std::max(TotalChaptersCount() - 1, 0));
    if (previous != chapter) SetChapter(previous, true);
}

void ChapterSelector::Update() {
    if (const float steps = engine::Input::PlainWheelSteps(); steps != 0) WheelTurned(steps);
}

void ChapterSelector::WheelTurned(float steps) {
    const double now = gameObject->GetWorld().time.unscaledTime;
    if (now - lastWheelStep_ >= kWheelRest) {
        wheelSteps_ = 0;
        wheelTurned_ = false;
    }
    // Stored before the early return, so ignored steps prolong the burst too: steps at 0.0, 0.2
    // and 0.4 seconds are one burst, and one at 0.7 starts the next.
    lastWheelStep_ = now;
    // Frame times alone cannot tell a burst's end: a slide after a still, undrawn menu can
    // land in a few long frames, well inside a free-spinning wheel's burst.
    if (wheelTurned_ || isInTransition || FocusScope::OverlayOnTop(gameObject->GetWorld())) {
        wheelSteps_ = 0;
        return;
    }
    wheelSteps_ += steps;
    // Steps of -0.4, -0.4 and -0.4 reach -1.2 and turn once; the remainder is dropped, as are the
    // extra notches of a single large step.
    if (std::abs(wheelSteps_) < 1.0f) return;
    const bool onward = wheelSteps_ < 0;
    wheelSteps_ = 0;
    // Set even when the carousel is already at its end, so a reversal within the same burst does
    // nothing either.
    wheelTurned_ = true;
    if (onward)
        NextChapter();
    else
        PrevChapter();
}

void ChapterSelector::SetChapter(int chapterNumber, bool animated) {
    // Must be stored before the slide is created, because TransitionToChapter reads its target
    // from chapter.
    chapter = std::clamp(chapterNumber, 0, std::max(TotalChaptersCount() - 1, 0));
    if (chapterIndicators) chapterIndicators->SetChapter(chapter, animated);
    ReplaceRoutine(transition, TransitionToChapter(animated));
    if (prevButton) prevButton->UpdateButtonState();
    if (nextButton) nextButton->UpdateButtonState();
    if (ChapterSelectEvent.HasSubscribers()) ChapterSelectEvent.Raise(chapter);
    ChaptersCulling();
}

engine::Routine ChapterSelector::TransitionToChapter(bool animated) {
    if (!scrollable) co_return;
    isInTransition = true;
    const glm::vec3 from = scrollable->LocalPosition();
    // The carousel moves against the chapter's own offset: with stickingDist 25, chapter 2 needs x
    // = -50.
    const glm::vec3 to{-(stickingDist * static_cast<float>(chapter)), from.y, from.z};
    // Without animation the slide starts almost at its end and lands within a few frames.
    for (float progress = animated ? 0.0f : 0.98f; progress < 1.0f;) {
        // Progress is raised before the curve is read, so the last pass evaluates at 1 or beyond;
        // the clamp on f then keeps the carousel from overshooting.
        progress += scrollSpeed * engine::Time::SmoothDeltaTime();
        const float f = std::clamp(easeCurve.Evaluate(progress), 0.0f, 1.0f);
        scrollable->SetLocalPosition(glm::mix(from, to, f));
        ChaptersCulling();
        co_await engine::NextFrame{};
    }
    isInTransition = false;
}

void ChapterSelector::ChaptersCulling() {
    if (!chaptersCulling || !scrollable || !chaptersScript) return;
    const float carousel = scrollable->Position().x;
    for (const auto& chapterObject : chaptersScript->chapters) {
        if (!chapterObject) continue;
        // Dividing by cameraRate matches the scale Start gave the carousel. With rate 1,
        // stickingDist 25 and the carousel at -25, the chapter at 25 has offset 0 and shows, while
        // the one at 50 has offset 25, not below 24, and is hidden. Halfway through a slide both
        // are at 12.5 and show.
        const float offset = carousel + chapterObject->transform->LocalPosition().x / cameraRate;
        chapterObject->gameObject->SetActive(std::abs(offset) < stickingDist - 1.0f);
    }
}

} // namespace rivulet::game
