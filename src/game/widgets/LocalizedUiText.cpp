/*
 * Looks up the key's string and writes it into the text at creation, at start, on a language
 * change and on a new key. Start subscribes and OnDestroy unsubscribes, so the manager doesn't
 * call a destroyed component.
 */
#include "game/widgets/LocalizedUiText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/services/StringExtensions.h"
#include "game/services/localisation/LanguageManager.h"

namespace rivulet::game {

void LocalizedUiText::Awake() {
    if (!text) text = GetComponent<engine::UiText>();
    // Right from the first frame, before Start, so no frame shows the builder's text.
    Refresh();
}

void LocalizedUiText::Start() {
    LanguageManager::Instance().OnChangeLanguage.Subscribe(this, &LocalizedUiText::OnChangeLanguage);
    subscribed_ = true;
    // Picks up a key or language set between Awake and the subscription.
    Refresh();
}

void LocalizedUiText::OnDestroy() {
    if (subscribed_ && LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &LocalizedUiText::OnChangeLanguage);
}

void LocalizedUiText::OnChangeLanguage(LanguageManager*) {
    Refresh();
}

void LocalizedUiText::ChangeKey(std::string newKey) {
    key = std::move(newKey);
    Refresh();
}

void LocalizedUiText::Refresh() {
    // An empty key leaves the present text alone.
    if (text && !key.empty()) text->text = StringExtensions::Localize(key);
}

} // namespace rivulet::game
