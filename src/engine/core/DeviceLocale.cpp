/*
 * Builds the list of preferred languages from the platform's locales and then the environment,
 * normalising each so that different spellings of one language compare equal. An override, once
 * set, replaces the whole list and is returned as given.
 */
#include "engine/core/DeviceLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace rivulet::engine::DeviceLocale {
namespace {

std::optional<std::vector<std::string>>& Override() {
    static std::optional<std::vector<std::string>> languages;
    return languages;
}

void AddUnique(std::vector<std::string>& languages, const std::string& language) {
    // Empty codes are dropped here, so a "C" locale adds nothing; a repeat keeps its earlier, more
    // preferred place.
    if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
        languages.push_back(language);
}

} // namespace

std::string Normalise(const std::string& locale) {
    std::string text = locale.substr(0, locale.find_first_of(".@"));
    if (text == "C" || text == "POSIX") return {};
    std::replace(text.begin(), text.end(), '_', '-');
    // The unsigned char parameter matters, as tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> PreferredLanguages() {
    if (Override()) return *Override();
    std::vector<std::string> languages;
    for (const std::string& locale : SystemLocales())
        AddUnique(languages, Normalise(locale));
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            AddUnique(languages, Normalise(value));
    return languages;
}

void SetOverrideForTest(std::vector<std::string> languages) {
    if (languages.empty())
        Override().reset();
    else
        Override() = std::move(languages);
}

} // namespace rivulet::engine::DeviceLocale
