/*
 * Loads the .po files of a folder into catalogs keyed by file name and answers text lookups from
 * the catalog of the current language. A file that cannot be read or parsed is logged and left
 * out, so the others still load. Lookups without a matching catalog or key end in the key itself.
 * The single instance sits behind Held(), and replacing it through LoadFrom destroys the previous
 * object with its catalogs and its event, so references to it must not be kept.
 */
#include "game/services/localisation/LanguageManager.h"

#include "engine/core/DeviceLocale.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <system_error>

namespace rivulet::game {
namespace {

std::unique_ptr<LanguageManager>& Held() {
    static std::unique_ptr<LanguageManager> instance;
    return instance;
}

std::filesystem::path ShippedFolder() {
    return engine::Resources::Root().parent_path() / "lang";
}

} // namespace

LanguageManager::LanguageManager(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception; the manager then has no languages and current_ stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".po") continue;
        const engine::FileRead read = engine::FileRead::Of(entry.path(), kMaxFileBytes, "a translation file");
        if (!read.ok()) {
            engine::Log::Error("Translation skipped: " + read.Problem());
            continue;
        }
        auto catalog = PoCatalog::Parse(read.bytes, entry.path().filename().string());
        if (!catalog) {
            engine::Log::Error("Translation skipped: " + catalog.error().message);
            continue;
        }
        // The language code is the file's stem ("de.po" gives "de"); the Language value in the PO
        // header plays no part here.
        catalogs_.emplace(entry.path().stem().string(), std::move(catalog).value());
    }
    // Without English the map's order decides: with only "fr" and "de" loaded, "de" becomes
    // current.
    if (catalogs_.contains(kDefaultLanguage))
        current_ = kDefaultLanguage;
    else if (!catalogs_.empty())
        current_ = catalogs_.begin()->first;
}

LanguageManager& LanguageManager::Instance() {
    if (!Held()) Held().reset(new LanguageManager(ShippedFolder()));
    return *Held();
}

bool LanguageManager::HasInstance() {
    return Held() != nullptr;
}

LanguageManager& LanguageManager::LoadFrom(const std::filesystem::path& folder) {
    Held().reset(new LanguageManager(folder));
    return *Held();
}

std::string LanguageManager::DeviceCultureIfSupported() const {
    for (const std::string& preferred : engine::DeviceLocale::PreferredLanguages()) {
        if (catalogs_.contains(preferred)) return preferred;
        // For "pt-br" the hyphen is at 2, leaving "pt"; without a hyphen the whole code is kept.
        // Both forms are tried before the next preference, so an earlier preference wins even on
        // its bare language.
        const std::string language = preferred.substr(0, preferred.find('-'));
        if (catalogs_.contains(language)) return language;
    }
    return {};
}

bool LanguageManager::ChangeLanguage(const std::string& culture) {
    if (!catalogs_.contains(culture)) return false;
    current_ = culture;
    // Raised after current_ has changed, so a listener that looks up texts already gets the new
    // language. Choosing the current language again raises it too.
    OnChangeLanguage.Raise(this);
    return true;
}

std::vector<std::string> LanguageManager::GetSupportedLanguages() const {
    std::vector<std::string> languages;
    for (const auto& [code, catalog] : catalogs_)
        languages.push_back(code);
    return languages;
}

const PoCatalog* LanguageManager::Current() const {
    const auto found = catalogs_.find(current_);
    return found == catalogs_.end() ? nullptr : &found->second;
}

std::vector<std::string> LanguageManager::GetAllKeys() const {
    const PoCatalog* catalog = Current();
    return catalog ? catalog->Keys() : std::vector<std::string>{};
}

bool LanguageManager::HasKey(const std::string& key) const {
    const PoCatalog* catalog = Current();
    return catalog && catalog->Has(key);
}

std::string LanguageManager::GetTextValue(const std::string& key) const {
    const PoCatalog* catalog = Current();
    const std::string* text = catalog ? catalog->Find(key) : nullptr;
    return text ? *text : key;
}

std::string LanguageManager::GetTextValueIn(const std::string& language, const std::string& key) const {
    const auto found = catalogs_.find(language);
    const std::string* text = found != catalogs_.end() ? found->second.Find(key) : nullptr;
    return text ? *text : key;
}

} // namespace rivulet::game
