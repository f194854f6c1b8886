/*
 * Keeps one text in step with the level and the language. Awake settles which text to fill, Start
 * subscribes to the session and the language and writes the first wording, and OnDestroy takes
 * back what Start subscribed. The end of a level and a restart only switch the text off and on,
 * while Refresh only rewrites it, so a language changed while the line is hidden is already right
 * when it returns.
 */
#include "game/hud/LevelLine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameOverDialog.h"
#include "game/rules/GameManager.h"
#include "game/services/localisation/LanguageManager.h"

namespace rivulet::game {

void LevelLine::Awake() {
    if (!text) text = GetComponent<engine::UiText>();
}

void LevelLine::Start() {
    if (GameManager* session = GameManager::Instance()) {
        session_ = session;
        session->GameWinEvent.Subscribe(this, &LevelLine::Hide);
        session->GameLoseEvent.Subscribe(this, &LevelLine::Hide);
        session->RestartEvent.Subscribe(this, &LevelLine::Show);
    }
    LanguageManager::Instance().OnChangeLanguage.Subscribe(this, &LevelLine::OnChangeLanguage);
    listeningToLanguage_ = true;
    Refresh();
}

void LevelLine::OnDestroy() {
    if (GameManager* session = session_.get()) {
        session->GameWinEvent.Unsubscribe(this, &LevelLine::Hide);
        session->GameLoseEvent.Unsubscribe(this, &LevelLine::Hide);
        session->RestartEvent.Unsubscribe(this, &LevelLine::Show);
    }
    // The flag keeps a line destroyed before its Start from unsubscribing a handler it never
    // added.
    if (listeningToLanguage_ && LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &LevelLine::OnChangeLanguage);
}

void LevelLine::OnChangeLanguage(LanguageManager*) {
    Refresh();
}

void LevelLine::Refresh() {
    const GameManager* session = session_.get();
    if (engine::UiText* line = text.get(); line && session)
        line->text = GameOverDialog::ChapterAndLevelText(session->CurrentChapter(), session->CurrentLevel());
}

void LevelLine::SetShown(bool shown) {
    if (engine::UiText* line = text.get()) line->SetEnabled(shown);
}

} // namespace rivulet::game
