/*
 * Decides on waking whether the reminder stays: unless ShowsIn accepts the current chapter the
 * object is switched off, and otherwise its animation, if one is set, starts.
 */
#include "game/services/rating/RateGameTitle.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "game/progress/SaveManager.h"
#include "game/services/rating/PleaseRateGameDialog.h"

#include <algorithm>

namespace rivulet::game {

bool RateGameTitle::ShowsIn(int chapter, const std::vector<int>& chapters) {
    if (PleaseRateGameDialog::Rated()) return false;
    if (std::find(chapters.begin(), chapters.end(), chapter) == chapters.end()) return false;
    // No save manager, no data for the chapter or an empty level list all give false, so front()
    // is not reached on an empty list.
    const SaveManager* progress = SaveManager::Instance();
    const LevelsData* levels = progress ? progress->GetLevelDataByChapter(chapter) : nullptr;
    return levels && !levels->LevelsState.empty() && levels->LevelsState.front() == LevelStateEnum::Open;
}

void RateGameTitle::Awake() {
    const SaveManager* progress = SaveManager::Instance();
    if (!progress || !ShowsIn(progress->CurrentChapterNum(), chapters)) {
        gameObject->SetActive(false);
        return;
    }
    if (animation) animation->Play();
}

} // namespace rivulet::game
