#pragma once
// The localisation service: every language shipped under content/lang (one PO file per
// language, named by its code: "en.po", "de.po", …), the current language, lookups by key
// and the language-changed event.
//
// English is the default language. A key the current language lacks gives the key itself,
// so a missing translation shows up on screen instead of as an empty label.

#include "engine/core/Event.h"
#include "game/services/localisation/PoCatalog.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::game {

class LanguageManager {
public:
    static constexpr const char* kDefaultLanguage = "en";
    // A language's texts are a few kilobytes; a larger file is skipped unread, with its size
    // in the log, as is anything in the folder that is not a regular file.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // The one instance, loading content/lang on first use.
    static LanguageManager& Instance();
    static bool HasInstance();
    // Replaces the instance with one loaded from `folder` (tests, tools).
    static LanguageManager& LoadFrom(const std::filesystem::path& folder);

    // The first of the system's preferred languages the game ships, matching the
    // language code alone when the region differs ("pt-br" finds "pt"); empty when none.
    std::string DeviceCultureIfSupported() const;

    // Switches and raises OnChangeLanguage. False (and nothing raised) for a language
    // that is not shipped.
    bool ChangeLanguage(const std::string& culture);
    const std::string& CurrentLanguage() const { return current_; }

    int NumberOfSupportedLanguages() const { return static_cast<int>(catalogs_.size()); }
    std::vector<std::string> GetSupportedLanguages() const;
    std::vector<std::string> GetAllKeys() const;
    bool HasKey(const std::string& key) const;
    std::string GetTextValue(const std::string& key) const;
    // The same in `language`, whatever the current one (a language's own name in a list of
    // languages); the key itself when that language lacks it or is not shipped.
    std::string GetTextValueIn(const std::string& language, const std::string& key) const;

    engine::Event<LanguageManager*> OnChangeLanguage;

private:
    explicit LanguageManager(const std::filesystem::path& folder);
    const PoCatalog* Current() const;

    std::map<std::string, PoCatalog> catalogs_;
    std::string current_;
};

} // namespace rivulet::game
