/*
 * Collects the Chapter components below this object in Awake and has each one update its levels
 * whenever PlayGamesScript raises DataSavedLocalEvent.
 */
#include "game/flow/Chapters.h"

#include "engine/core/GameObject.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterSelector.h"
#include "game/progress/PlayGamesScript.h"

namespace rivulet::game {

void Chapters::Awake() {
    chapters.clear();
    for (Chapter* chapter : gameObject->GetComponentsInChildren<Chapter>(true))
        chapters.emplace_back(chapter);
    chapterSelector = GetComponent<ChapterSelector>();
}

void Chapters::OnEnable() {
    // Kept so that OnDisable unsubscribes from the same instance, whatever Instance() returns by
    // then.
    cloud_ = PlayGamesScript::Instance();
    if (cloud_) cloud_->DataSavedLocalEvent.Subscribe(this, &Chapters::OnDataSavedLocal);
}

void Chapters::OnDisable() {
    if (cloud_) cloud_->DataSavedLocalEvent.Unsubscribe(this, &Chapters::OnDataSavedLocal);
    cloud_.Reset();
}

void Chapters::UpdateChapters() {
    for (const auto& chapter : chapters)
        if (chapter) chapter->UpdateLevels();
}

} // namespace rivulet::game
