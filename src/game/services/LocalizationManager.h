#pragma once
// Picks the player's language when the game starts and keeps the list of the current
// language's keys up to date. Lives in the start-up scene.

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

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace rivulet::game
