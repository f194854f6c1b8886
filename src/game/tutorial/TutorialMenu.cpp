/*
 * Decides from the player's progress whether the menu needs a pointing hand, and if so repeats a
 * tap on the level button to press. The check runs when the menu loads, and the routine it starts
 * places the hand anew at each tap.
 */
#include "game/tutorial/TutorialMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "game/flow/Chapter.h"
#include "game/flow/MenuLevelButton.h"
#include "game/progress/SaveManager.h"
#include "game/tutorial/TutorialPointer.h"

namespace rivulet::game {

bool TutorialMenu::ShouldAnimate(int sessionsCount, int currentChapter,
                                 const std::optional<ChaptersList>& chapters) {
    if (sessionsCount > 1 || currentChapter > 1) return false;
    // The size is tested before entry 1 is read, and an empty level list below also means no hint.
    if (!chapters || chapters->size() < 2) return false;
    const std::vector<LevelStateEnum>& second = (*chapters)[1].LevelsState;
    return !second.empty() && second.front() == LevelStateEnum::Open;
}

bool TutorialMenu::ShouldAnimate(const SaveManager* progress) {
    return progress &&
           ShouldAnimate(progress->SessionsCount(), progress->CurrentChapterNum(), progress->ChaptersData());
}

void TutorialMenu::OnMenuLoaded() {
    if (ShouldAnimate(SaveManager::Instance())) ReplaceRoutine(cycle_, AnimateCycle());
}

engine::Routine TutorialMenu::AnimateCycle() {
    for (;;) {
        Tap();
        co_await engine::Seconds{kCycleSeconds};
    }
}

// Null when the chapter or its first button is not found; Tap then asks again next time.
engine::GameObject* TutorialMenu::FindTarget() const {
    for (const Chapter* chapter : engine::World::Current().FindObjectsOfType<Chapter>(true))
        if (chapter->chapterNumber == 1)
            if (const MenuLevelButton* button = chapter->GetLevelButton(0)) return button->gameObject;
    return nullptr;
}

void TutorialMenu::Tap() {
    if (!animation) return;
    // Once found, the target is kept. Without one the hand still taps, where it stands.
    if (!target) target = FindTarget();
    if (target)
        TutorialPointer::Place(*animation->transform, target->transform.Position(), engine::Camera::Main());
    animation->Rewind();
    animation->Play();
}

} // namespace rivulet::game
