#pragma once
// The menu's hint for a player who has just finished the guided chapter and not yet played
// the next one: the hand taps on the second chapter's first level every 6 seconds, until
// the menu goes.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/progress/LevelsData.h"

#include <optional>

namespace rivulet::engine {
class Animation;
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {

class SaveManager;

class TutorialMenu : public engine::Behaviour {
public:
    static constexpr float kCycleSeconds = 6.0f;

    // The hand's tap; its object is the pointer placed on `target`.
    engine::Ref<engine::Animation> animation;
    // What the hand taps: the second chapter's first level button, found at the first tap
    // when not set.
    engine::Ref<engine::GameObject> target;

    // Whether the hint plays for this progress: a first launch, in chapter 0 or 1, with a
    // second chapter whose first level is still Open.
    static bool ShouldAnimate(int sessionsCount, int currentChapter,
                              const std::optional<ChaptersList>& chapters);
    static bool ShouldAnimate(const SaveManager* progress);

    // Starts AnimateCycle when ShouldAnimate holds for the player's progress.
    void OnMenuLoaded();
    // Taps now, then again every kCycleSeconds.
    engine::Routine AnimateCycle();
    bool Animating() const { return cycle_.IsRunning(); }

protected:
    void Start() override { OnMenuLoaded(); }

private:
    void Tap();
    engine::GameObject* FindTarget() const;

    engine::RoutineHandle cycle_;
};

} // namespace rivulet::game
