#include "game/services/LocalizationManager.h"

#include "engine/core/Log.h"

namespace rivulet::game {

void LocalizationManager::Start() {
    languageManager = &LanguageManager::Instance();
    const std::string culture = languageManager->DeviceCultureIfSupported();
    if (!culture.empty())
        languageManager->ChangeLanguage(culture);
    else
        engine::Log::Info(
            "The device language is not available in the current application. Loading default.");

    if (languageManager->NumberOfSupportedLanguages() == 0) {
        engine::Log::Error("No languages have been created: content/lang holds no readable translation file");
    } else {
        currentLanguageKeys = languageManager->GetAllKeys();
        availableLanguages = languageManager->GetSupportedLanguages();
    }
    languageManager->OnChangeLanguage.Subscribe(this, &LocalizationManager::OnLanguageChanged);
}

void LocalizationManager::OnDestroy() {
    if (languageManager && LanguageManager::HasInstance())
        languageManager->OnChangeLanguage.Unsubscribe(this, &LocalizationManager::OnLanguageChanged);
}

void LocalizationManager::OnLanguageChanged(LanguageManager* manager) {
    currentLanguageKeys = manager->GetAllKeys();
}

} // namespace rivulet::game
