#include "game/progress/SaveGameSystem.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/progress/SavesCodec.h"

#include <system_error>

namespace rivulet::game {

namespace fs = std::filesystem;
namespace Log = engine::Log;

bool SaveGameSystem::SaveGame(const Saves& saves, std::string_view name) {
    const fs::path path = GetSavePath(name);
    if (!MoveAsideIfUnreadable(path)) return false;
    if (!engine::AtomicFile::Write(path, SavesCodec::Encode(saves))) {
        Log::Error("Could not write the save file " + path.string());
        return false;
    }
    return true;
}

std::optional<Saves> SaveGameSystem::LoadGame(std::string_view name) {
    const fs::path path = GetSavePath(name);
    if (!DoesSaveGameExist(name)) return std::nullopt;
    engine::Result<Saves> saves = ReadFile(path);
    if (!saves) {
        Log::Error("Could not load the save file " + path.string() + ": " + saves.error().message);
        return std::nullopt;
    }
    return std::move(saves).value();
}

bool SaveGameSystem::DeleteSaveGame(std::string_view name) {
    std::error_code error;
    fs::remove(GetSavePath(name), error);
    return !error;
}

bool SaveGameSystem::DoesSaveGameExist(std::string_view name) {
    std::error_code error;
    return fs::exists(GetSavePath(name), error);
}

fs::path SaveGameSystem::GetSavePath(std::string_view name) {
    return engine::DataFolder::Path() / (std::string(name) + ".sav");
}

engine::Result<Saves> SaveGameSystem::ReadFile(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return engine::Error{"cannot read it (" + error.message() + ")"};
    if (size > kMaxSaveFileBytes)
        return engine::Error{"it is " + std::to_string(size) + " bytes long, too long for progress"};
    const std::optional<std::string> bytes = engine::AtomicFile::Read(path);
    if (!bytes) return engine::Error{"cannot read it"};
    return SavesCodec::Decode(*bytes);
}

// The file may hold progress this build cannot read (damage, a newer format): keep it.
bool SaveGameSystem::MoveAsideIfUnreadable(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error) || ReadFile(path)) return true;
    const std::optional<fs::path> kept = engine::AtomicFile::MoveAside(path);
    if (!kept) {
        Log::Error("Did not write the save file: the unreadable " + path.string() +
                   " could not be moved aside");
        return false;
    }
    Log::Warning("Kept the unreadable save file as " + kept->string());
    return true;
}

} // namespace rivulet::game
