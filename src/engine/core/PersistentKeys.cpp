#include "engine/core/PersistentKeys.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace rivulet::engine::PersistentKeys {
namespace {

using Store = std::map<std::string, int, std::less<>>;

std::filesystem::path StorePath() {
    return DataFolder::Path() / "keys.json";
}

std::optional<Store> Parse(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Store store;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_number_integer()) return std::nullopt;
        const auto number = value.get<long long>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        store[key] = static_cast<int>(number);
    }
    return store;
}

Store LoadFromDisk() {
    const auto path = StorePath();
    const auto text = AtomicFile::Read(path);
    if (!text) return {};
    if (auto store = Parse(*text)) return *store;
    const auto aside = AtomicFile::MoveAside(path);
    Log::Warning("The settings file " + path.string() + " could not be read; starting from defaults" +
                 (aside ? " (kept as " + aside->string() + ")" : ""));
    return {};
}

struct Cached {
    std::filesystem::path folder;
    Store keys;
};

std::optional<Cached>& Cache() {
    static std::optional<Cached> cache;
    return cache;
}

// Follows the data folder: a store loaded for another folder is read again.
Store& Keys() {
    auto& cache = Cache();
    if (!cache || cache->folder != DataFolder::Path()) cache = Cached{DataFolder::Path(), LoadFromDisk()};
    return cache->keys;
}

bool Save() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : Keys())
        json[key] = value;
    if (AtomicFile::Write(StorePath(), json.dump(2) + "\n")) return true;
    Log::Warning("Could not write the settings file " + StorePath().string());
    return false;
}

} // namespace

int GetInt(std::string_view key, int defaultValue) {
    const auto& keys = Keys();
    const auto found = keys.find(key);
    return found == keys.end() ? defaultValue : found->second;
}

bool SetInt(std::string_view key, int value) {
    Keys()[std::string(key)] = value;
    return Save();
}

bool HasKey(std::string_view key) {
    return Keys().contains(key);
}

void DeleteKey(std::string_view key) {
    auto& keys = Keys();
    const auto found = keys.find(key);
    if (found == keys.end()) return;
    keys.erase(found);
    Save();
}

void DeleteAll() {
    Keys().clear();
    Save();
}

void Reload() {
    Cache().reset();
}

} // namespace rivulet::engine::PersistentKeys
