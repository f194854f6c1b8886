/*
 * Remembers the last chapter number it was given and rebuilds the whole heading from it on both
 * events, so a language change needs no new selection. Start takes the subscriptions and OnDestroy
 * gives them back.
 */
#include "game/scenes/ChapterMenuTitle.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/Romanizer.h"
#include "game/services/StringExtensions.h"
#include "game/services/localisation/LanguageManager.h"

namespace rivulet::game {

void ChapterMenuTitle::Start() {
    if (!text) text = GetComponent<engine::TextMesh>();
    if (selector) {
        selector->ChapterSelectEvent.Subscribe(this, &ChapterMenuTitle::OnChapterSelected);
        // Read directly, so the heading is right before the first selection event.
        chapter_ = selector->GetActiveChapter();
    }
    LanguageManager::Instance().OnChangeLanguage.Subscribe(this, &ChapterMenuTitle::OnLanguageChanged);
    subscribed_ = true;
    Show();
}

void ChapterMenuTitle::OnDestroy() {
    // Destroyed before Start ran, there is nothing to unsubscribe.
    if (!subscribed_) return;
    if (selector) selector->ChapterSelectEvent.Unsubscribe(this, &ChapterMenuTitle::OnChapterSelected);
    // At teardown the manager may already be gone.
    if (LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &ChapterMenuTitle::OnLanguageChanged);
}

void ChapterMenuTitle::OnChapterSelected(int chapter) {
    chapter_ = chapter;
    Show();
}

void ChapterMenuTitle::OnLanguageChanged(LanguageManager*) {
    Show();
}

std::string ChapterMenuTitle::TitleFor(int chapter) {
    return StringExtensions::Localize("Chapter") + " " + Romanizer(chapter);
}

void ChapterMenuTitle::Show() {
    if (text) text->SetText(TitleFor(chapter_));
}

} // namespace rivulet::game
