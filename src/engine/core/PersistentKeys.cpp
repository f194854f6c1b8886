/*
 * Keeps the integer settings in memory and writes the complete set back after a change. Access
 * goes through Loaded, which reads the file on first use and again once the data folder differs
 * from the one the cache was read from. Loading also decides whether this run may write the file,
 * and Save obeys that decision.
 */
#include "engine/core/PersistentKeys.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace rivulet::engine::PersistentKeys {
namespace {

std::filesystem::path StorePath() {
    return DataFolder::Path() / "keys.json";
}

} // namespace

std::optional<Store> Parse(std::string_view text) {
    // The last argument turns exceptions off: bad text gives a discarded value instead.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Store store;
    for (const auto& [key, value] : json.items()) {
        // One value of the wrong kind, such as 1.5 or "3", refuses the whole text, so a store is
        // never half loaded.
        if (!value.is_number_integer()) return std::nullopt;
        const auto number = value.get<long long>();
        // Checked before narrowing: 2147483648 fits a long long but not an int, so it is refused
        // rather than truncated.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        store[key] = static_cast<int>(number);
    }
    return store;
}

namespace {

struct Cached {
    std::filesystem::path folder;
    Store keys;
    // False when what stands at the file's place could not be read: it is left alone.
    bool writable = true;
};

Cached LoadFromDisk() {
    const auto path = StorePath();
    const FileRead read = FileRead::Of(path, kMaxFileBytes, "a settings file");
    switch (read.status) {
    case FileRead::Status::Missing:
        // No file yet is the normal first run: the store is empty but writable, and the first save
        // creates the file.
        return {DataFolder::Path(), {}, true};
    case FileRead::Status::NotAFile:
    case FileRead::Status::Unreadable:
        Log::Warning("The settings file " + read.Problem() +
                     "; starting from defaults, and settings changed in this run are not written over it");
        return {DataFolder::Path(), {}, false};
    case FileRead::Status::Read:
        // Text that Parse refuses leaves the switch and shares the path below with files that are
        // too large.
        if (auto store = Parse(read.bytes)) return {DataFolder::Path(), std::move(*store), true};
        break;
    case FileRead::Status::TooLarge:
        break;
    }
    const auto aside = AtomicFile::MoveAside(path);
    Log::Warning("The settings file " + path.string() + " could not be read" +
                 (read.ok() ? std::string() : " (it " + read.reason + ")") + "; starting from defaults" +
                 (aside ? " (kept as " + aside->string() + ")" : ""));
    // Still writable, so the next save puts a new file at the usual path.
    return {DataFolder::Path(), {}, true};
}

std::optional<Cached>& Cache() {
    static std::optional<Cached> cache;
    return cache;
}

// Follows the data folder: a store loaded for another folder is read again.
Cached& Loaded() {
    auto& cache = Cache();
    if (!cache || cache->folder != DataFolder::Path()) cache = LoadFromDisk();
    return *cache;
}

// The reference points into the cache and ends with the next reload, so don't hold on to it.
Store& Keys() {
    return Loaded().keys;
}

bool Save() {
    // Callers have already changed the keys in memory, so a refused save still leaves the new
    // value readable in this run.
    if (!Loaded().writable) return false;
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
    // Deleting an absent key returns before Save, so the file is not rewritten for nothing.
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
