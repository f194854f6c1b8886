/*
 * Subscribes to language changes and calls its own handler once at the start, so the first text
 * and later ones take the same path.
 */
#include "game/services/LocalizedTextMesh.h"

#include "engine/core/GameObject.h"
#include "game/services/localisation/LanguageManager.h"

namespace rivulet::game {

void LocalizedTextMesh::Start() {
    if (!textObject) textObject = GetComponent<engine::TextMesh>();
    LanguageManager& manager = LanguageManager::Instance();
    manager.OnChangeLanguage.Subscribe(this, &LocalizedTextMesh::OnChangeLanguage);
    subscribed_ = true;
    OnChangeLanguage(&manager);
}

void LocalizedTextMesh::OnDestroy() {
    if (subscribed_ && LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &LocalizedTextMesh::OnChangeLanguage);
}

void LocalizedTextMesh::OnChangeLanguage(LanguageManager* manager) {
    if (textObject) textObject->SetText(manager->GetTextValue(localizedKey));
}

// The key is stored even when there is no text to drive, so a later language change uses it. The
// text is looked up here too, because this may be called before Start.
void LocalizedTextMesh::ChangeText(const std::string& key) {
    localizedKey = key;
    if (!textObject) textObject = GetComponent<engine::TextMesh>();
    if (!textObject) return;
    textObject->SetText(LanguageManager::Instance().GetTextValue(key));
}

} // namespace rivulet::game
