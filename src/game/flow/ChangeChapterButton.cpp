/*
 * Keeps a carousel arrow in step with its chapter selector and turns taps into chapter changes.
 * UpdateButtonState compares the selector's chapter with the ends of the range and puts the arrow
 * into one of two resting states through Rest. The pointer handlers then act only while
 * `clickable`, which Rest sets.
 */
#include "game/flow/ChangeChapterButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/flow/ChapterSelector.h"

namespace rivulet::game {

void ChangeChapterButton::UpdateButtonState() {
    if (!chapterSelector) return;
    const int chapter = chapterSelector->chapter;
    // Chapters count from 0: with 4 chapters, Next is disabled at chapter 3 because 3 + 1 equals
    // the count, and Prev at chapter 0.
    const bool enabled = buttonType == ChangeChapterButtonType::Prev
                             ? chapter != 0
                             : chapter + 1 != chapterSelector->TotalChaptersCount();
    enabled ? Enable() : Disable();
}

void ChangeChapterButton::Enable() {
    Rest(true);
}

void ChangeChapterButton::Disable() {
    Rest(false);
}

void ChangeChapterButton::Rest(bool enabled) {
    // Stopped first, so that a running animation cannot move or colour the arrow again after the
    // lines below.
    TerminateAnimation();
    // The tap that reaches the last chapter stops its own release half-way: without this
    // the arrow would stay sunk.
    transform->SetLocalPosition(originalPos);
    const Style& style = *Style::Instance();
    if (normalRenderer)
        normalRenderer->SetColor(enabled ? style.style.button3DNormal : style.style.button3DDisabled);
    if (pressedRenderer) pressedRenderer->SetColor(style.transparent);
    clickable = enabled;
}

void ChangeChapterButton::OnPointerDown(const engine::PointerEventData&) {
    if (clickable) Press();
}

void ChangeChapterButton::OnPointerUp(const engine::PointerEventData&) {
    if (clickable) Release();
}

void ChangeChapterButton::OnPointerClick(const engine::PointerEventData&) {
    if (!clickable || !chapterSelector) return;
    if (buttonType == ChangeChapterButtonType::Prev)
        chapterSelector->PrevChapter();
    else
        chapterSelector->NextChapter();
}

} // namespace rivulet::game
