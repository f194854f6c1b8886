/*
 * Turns the stored language number into a code, settles which language to show and asks
 * LanguageManager to switch to it. The static methods work on the persistent key and the shared
 * LanguageManager, so the settings can use them without a component. The component applies the
 * choice once in Start, then follows later changes through OnChangeLanguage to refresh its key
 * list.
 */
#include "game/services/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"

#include <algorithm>

namespace rivulet::game {

// Each letter pushes the earlier ones up a byte: "pt" becomes 0x70, then 0x7074. Three letters
// fill 24 bits at most, so the result stays positive.
int LocalizationManager::PackLanguage(const std::string& code) {
    if (code.empty() || code.size() > 3) return 0;
    int packed = 0;
    for (const char letter : code) {
        if (letter < 'a' || letter > 'z') return 0;
        packed = packed << 8 | letter;
    }
    return packed;
}

std::string LocalizationManager::UnpackLanguage(int packed) {
    std::string code;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const char letter = static_cast<char>((packed >> shift) & 0xff);
        // Zero bytes above the first letter are padding: 0x7074 has one at shift 16. A zero after
        // a letter fails the range test below, so 0x700074 gives an empty code.
        if (letter == 0 && code.empty()) continue;
        if (letter < 'a' || letter > 'z') return {};
        code += letter;
    }
    // A number with anything in its top byte, which includes each negative one, was not made by
    // PackLanguage.
    return (packed >> 24) == 0 ? code : std::string();
}

std::string LocalizationManager::ChosenLanguage() {
    const std::string code = UnpackLanguage(engine::PersistentKeys::GetInt(kLanguageKey, 0));
    const LanguageManager& languages = LanguageManager::Instance();
    const std::vector<std::string> shipped = languages.GetSupportedLanguages();
    // A language no longer shipped (or a key written by hand) follows the device again.
    return std::find(shipped.begin(), shipped.end(), code) != shipped.end() ? code : std::string();
}

std::string LocalizationManager::DeviceLanguage() {
    const std::string device = LanguageManager::Instance().DeviceCultureIfSupported();
    return device.empty() ? std::string(LanguageManager::kDefaultLanguage) : device;
}

bool LocalizationManager::ChooseLanguage(const std::string& code) {
    LanguageManager& languages = LanguageManager::Instance();
    if (!code.empty()) {
        const std::vector<std::string> shipped = languages.GetSupportedLanguages();
        if (std::find(shipped.begin(), shipped.end(), code) == shipped.end()) return false;
    }
    // Stored before the switch, so a listener that asks for ChosenLanguage during the change gets
    // the new choice.
    engine::PersistentKeys::SetInt(kLanguageKey, PackLanguage(code));
    const std::string wanted = code.empty() ? DeviceLanguage() : code;
    if (wanted != languages.CurrentLanguage()) languages.ChangeLanguage(wanted);
    return true;
}

void LocalizationManager::Start() {
    languageManager = &LanguageManager::Instance();
    const std::string chosen = ChosenLanguage();
    // DeviceLanguage would hide the unsupported case behind the default; the empty result is
    // needed here to log it.
    const std::string culture = chosen.empty() ? languageManager->DeviceCultureIfSupported() : chosen;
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
    // Subscribed only after the switch above, which is why Start reads the keys itself. Later
    // changes refresh the keys but not availableLanguages.
    languageManager->OnChangeLanguage.Subscribe(this, &LocalizationManager::OnLanguageChanged);
}

void LocalizationManager::OnDestroy() {
    // The pointer is null if Start never ran, and HasInstance guards against a manager destroyed
    // first.
    if (languageManager && LanguageManager::HasInstance())
        languageManager->OnChangeLanguage.Unsubscribe(this, &LocalizationManager::OnLanguageChanged);
}

void LocalizationManager::OnLanguageChanged(LanguageManager* manager) {
    currentLanguageKeys = manager->GetAllKeys();
}

} // namespace rivulet::game
