#pragma once
// Picks the player's language when the game starts, the one chosen in the settings over the
// device's, and keeps the list of the current language's keys up to date. Lives in the
// start-up scene.
//
// The choice is the persistent key "Language": the letters of the language's code, one byte
// each from the high end ("de" is 0x6465); 0 or missing follows the device.

#include "engine/core/Behaviour.h"
#include "game/services/localisation/LanguageManager.h"

#include <string>
#include <vector>

namespace rivulet::game {

class LocalizationManager : public engine::Behaviour {
public:
    std::vector<std::string> currentLanguageKeys;
    std::vector<std::string> availableLanguages;
    LanguageManager* languageManager = nullptr;

    void OnLanguageChanged(LanguageManager* manager);

    static constexpr const char* kLanguageKey = "Language";
    // The language chosen in the settings; empty to follow the device.
    static std::string ChosenLanguage();
    // Stores the choice (empty: follow the device) and switches to it at once. A language
    // that is not shipped is refused (false, nothing stored).
    static bool ChooseLanguage(const std::string& code);
    // What the game shows while following the device: the device's language when shipped,
    // else the default.
    static std::string DeviceLanguage();
    // The key's number for `code`; 0 for a code that does not fit (empty, or more than three
    // letters a to z).
    static int PackLanguage(const std::string& code);
    static std::string UnpackLanguage(int packed);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace rivulet::game
