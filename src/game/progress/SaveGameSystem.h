#pragma once
// The save file on disk: <data folder>/<name>.sav holding one Saves graph (SavesCodec).
//
// Nothing the player has earned is lost to a crash or a damaged file: a write goes to a
// temporary file that is flushed and renamed over the old one, and a file that cannot be
// read is moved aside (kept with a ".bad-<time>" suffix) before anything is written in its
// place.

#include "engine/core/Result.h"
#include "game/progress/Saves.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace rivulet::game {

class SaveGameSystem {
public:
    // Larger files are not progress; they are refused unread.
    static constexpr uintmax_t kMaxSaveFileBytes = 4u << 20;

    // Writes `saves` in one atomic step. False when the file could not be written (the old
    // one is then untouched), or when an unreadable file stands there and could not be
    // moved aside.
    static bool SaveGame(const Saves& saves, std::string_view name);

    // The progress in the file; absent when there is no file, and absent with an error line
    // in the log when the file cannot be read or is not a progress graph. The file itself is
    // left as it is.
    static std::optional<Saves> LoadGame(std::string_view name);

    // True when the file is gone afterwards (also when there was none).
    static bool DeleteSaveGame(std::string_view name);
    static bool DoesSaveGameExist(std::string_view name);

    static std::filesystem::path GetSavePath(std::string_view name);

private:
    static engine::Result<Saves> ReadFile(const std::filesystem::path& path);
    static bool MoveAsideIfUnreadable(const std::filesystem::path& path);
};

} // namespace rivulet::game
