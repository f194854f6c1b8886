#pragma once
// The save file on disk: <data folder>/<name>.sav holding one Saves graph (SavesCodec), with
// two companions beside it that peers never need to read: <name>.sav.prev, the last good
// file before the latest write, and <name>.sav.digest, the digests of both (SaveDigest).
//
// Nothing the player has earned is lost to a crash, a damaged file or a file the game may
// not read:
// - a write goes to a temporary file that is flushed and renamed over the old one, after
//   the old one, when it is intact, has become the previous copy;
// - a file that is damaged, or altered behind the game's back (its digest is not listed),
//   is read from the previous copy instead, with a log line; the damaged bytes are moved
//   aside (kept with a ".bad-<time>" suffix) before anything is written in their place;
// - a file that cannot be read for permissions or an I/O error is not damage: it stays
//   where it is, the reason is logged, and nothing is written over it.

#include "engine/core/Result.h"
#include "game/progress/Saves.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::game {

// What reading the save file found.
struct SaveLoad {
    enum class Status {
        NoFile,     // no progress yet
        Loaded,     // the file's progress
        Recovered,  // the file was damaged or altered; the previous copy's progress
        Damaged,    // the file and its previous copy hold no progress we can read
        Unreadable, // permissions or I/O: the file may be fine, but we could not read it
    };
    Status status = Status::NoFile;
    std::optional<Saves> saves;
    // Why the file itself was not used (Recovered, Damaged, Unreadable).
    std::string problem;
};

class SaveGameSystem {
public:
    // Larger files are not progress; they are refused unread.
    static constexpr uintmax_t kMaxSaveFileBytes = 4u << 20;

    // Writes `saves` in one atomic step, keeping the file it replaces as the previous copy
    // when that file is intact. False when the file could not be written (the old one is
    // then untouched), when a file stands there that cannot be read (permissions, I/O, not
    // a regular file), or when a damaged file stands there and could not be moved aside.
    static bool SaveGame(const Saves& saves, std::string_view name);

    // Reads the file as described above, logging what it found (nothing for a missing or
    // sound file). Never writes.
    static SaveLoad Load(std::string_view name);
    // The progress Load found (also when recovered); absent otherwise.
    static std::optional<Saves> LoadGame(std::string_view name);

    // Deletes the file with its previous copy and digests; true when the file is gone
    // afterwards (also when there was none).
    static bool DeleteSaveGame(std::string_view name);
    static bool DoesSaveGameExist(std::string_view name);

    static std::filesystem::path GetSavePath(std::string_view name);
    static std::filesystem::path PreviousPath(std::string_view name);
    static std::filesystem::path DigestPath(std::string_view name);
};

} // namespace rivulet::game
