/*
 * Plays a chapter's entrance once the carousel has come to rest on it. A selection readies the
 * chapter's pieces at once and notes its number; LateUpdate starts the show when the selector is
 * no longer in transition.
 */
#include "game/scenes/ChapterMenuAppearance.h"

#include "engine/core/GameObject.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/Chapters.h"
#include "game/widgets/AnimUtils.h"
#include "game/widgets/AnimatableObject.h"

namespace rivulet::game {

void ChapterMenuAppearance::Start() {
    if (!selector) return;
    // Rest positions must be recorded before any piece is readied for its show.
    PrepareAll();
    selector->ChapterSelectEvent.Subscribe(this, &ChapterMenuAppearance::OnChapterSelected);
    // The chapter already active gets its entrance through the same path as a later selection.
    OnChapterSelected(selector->GetActiveChapter());
}

void ChapterMenuAppearance::OnDestroy() {
    if (selector) selector->ChapterSelectEvent.Unsubscribe(this, &ChapterMenuAppearance::OnChapterSelected);
}

// The pieces rest where the carousel has put them once it has been fitted to the screen.
void ChapterMenuAppearance::PrepareAll() {
    for (AnimatableObject* piece : selector->gameObject->GetComponentsInChildren<AnimatableObject>(true))
        piece->originalPos = piece->transform->Position();
}

void ChapterMenuAppearance::OnChapterSelected(int chapter) {
    Chapter* target = ChapterAt(chapter);
    if (!target) return;
    for (AnimatableObject* piece : target->gameObject->GetComponentsInChildren<AnimatableObject>(true))
        piece->InitBeforeShow();
    // A newer selection overwrites a waiting one, so only the last chapter chosen is shown.
    pending_ = chapter;
}

void ChapterMenuAppearance::LateUpdate() {
    if (pending_ < 0 || !selector || selector->isInTransition) return;
    Chapter* target = ChapterAt(pending_);
    // Cleared before the checks below, so a missing or inactive chapter is dropped, not retried
    // every frame.
    pending_ = -1;
    if (target && target->gameObject->ActiveInHierarchy())
        AnimUtils::Instance()->StartShow(*target->transform);
}

Chapter* ChapterMenuAppearance::ChapterAt(int number) const {
    if (!selector || !selector->chaptersScript) return nullptr;
    // Matches by chapter number, not by place in the list, and skips empty entries.
    for (const auto& chapter : selector->chaptersScript->chapters)
        if (chapter && chapter->chapterNumber == number) return chapter.get();
    return nullptr;
}

} // namespace rivulet::game
