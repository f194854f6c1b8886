/*
 * Reports a tap as user activity, then asks the selector, if set, for an animated change to this
 * label's chapter.
 */
#include "game/flow/ChapterIndicatorClick.h"

#include "game/flow/ChapterSelector.h"
#include "game/widgets/UserActivity.h"

namespace rivulet::game {

void ChapterIndicatorClick::OnPointerClick(const engine::PointerEventData&) {
    UserActivity::Report();
    if (chapterSelector) chapterSelector->SetChapter(chapterNumber, true);
}

} // namespace rivulet::game
