#pragma once
// The menu's carousel: the chapters side by side, stickingDist apart along x, and the
// camera looking at one of them. Selecting a chapter slides the carousel there with an
// eased move, keeps the arrows and the indicator row in step, raises ChapterSelectEvent,
// and hides the chapters that are out of reach (also frame by frame during a slide).
//
// The mouse wheel turns it too: a notch towards the player (a page scrolling down) to the
// next chapter, away to the previous one, while no dialog or panel is up. A touchpad's
// fractions add up to a notch. A burst of notches (a free-spinning wheel, a flick on a
// touchpad and its glide) turns one chapter: the wheel turns again only once it has rested
// kWheelRest, and nothing that comes while the carousel still slides counts.
//
// The menu opens on SaveManager's current chapter without a visible slide; the choice made
// here is not stored (the current chapter changes only when a level starts).
//
// Distances are authored for a 16:9 screen: at start the carousel's scale and stickingDist
// are divided by the camera controller's cameraRate, so narrower screens see the same
// chapter, smaller. Without a camera controller the rate is 1.

#include "engine/core/Behaviour.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rivulet::engine {
class Transform;
}

namespace rivulet::game {

class ChangeChapterButton;
class ChapterIndicators;
class Chapters;

class ChapterSelector : public engine::Behaviour {
public:
    engine::Curve easeCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float stickingDist = 25.0f;
    // Slide progress per second.
    float scrollSpeed = 1.0f;
    // The carousel object that moves.
    engine::Transform* scrollable = nullptr;
    int chapter = 0;
    engine::RoutineHandle transition;
    // Found below this object when it is created.
    engine::Ref<ChapterIndicators> chapterIndicators;
    engine::Ref<ChangeChapterButton> prevButton;
    engine::Ref<ChangeChapterButton> nextButton;
    engine::Ref<Chapters> chaptersScript;
    // Raised with the chapter on every selection, also of the chapter already selected.
    engine::Event<int> ChapterSelectEvent;
    float cameraRate = 1.0f;
    bool isInTransition = false;
    bool chaptersCulling = true;
    // Seconds without a wheel step that end a burst.
    static constexpr double kWheelRest = 0.25;

    // One chapter on or back, held to the chapter range; animated; nothing at either end.
    void NextChapter();
    void PrevChapter();
    void SetChapter(int chapterNumber) { SetChapter(chapterNumber, false); }
    // Numbers outside 0 .. TotalChaptersCount - 1 are held to that range.
    void SetChapter(int chapterNumber, bool animated);
    int GetActiveChapter() const { return chapter; }
    // The level loader's chapter count, or the chapters of the menu without a loader.
    int TotalChaptersCount() const;
    // Shows the chapters within reach of the view and hides the others.
    void ChaptersCulling();
    void OnMenuLoaded() {}
    // Notches of the wheel, positive away from the player; Update hands in this frame's.
    void WheelTurned(float steps);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine TransitionToChapter(bool animated);
    void FindParts();

    bool menuLoadedSubscribed_ = false;
    // The burst under way: its fractions towards a notch, whether it has turned, its last step.
    float wheelSteps_ = 0;
    bool wheelTurned_ = false;
    double lastWheelStep_ = -kWheelRest;
};

} // namespace rivulet::game
