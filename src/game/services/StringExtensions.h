#pragma once
// The one-line lookup the dialogs use: `Localize("GameLoose")`.

#include "game/services/localisation/LanguageManager.h"

#include <string>

namespace rivulet::game::StringExtensions {

// The key's text in the current language, or the key itself when the language lacks it.
inline std::string Localize(const std::string& key) {
    return LanguageManager::Instance().GetTextValue(key);
}

} // namespace rivulet::game::StringExtensions
