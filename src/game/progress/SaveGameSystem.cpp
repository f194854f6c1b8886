#include "game/progress/SaveGameSystem.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "game/progress/SaveDigest.h"
#include "game/progress/SavesCodec.h"

#include <set>
#include <system_error>

// Sections: reading one file, the whole read, the write.

namespace rivulet::game {

namespace fs = std::filesystem;
namespace Log = engine::Log;
using engine::FileRead;

namespace {

// ---- reading one file ----

// One of the save files as found: its bytes and, when it holds sound progress, that.
struct Candidate {
    FileRead read;
    std::optional<Saves> saves;
    std::string problem; // why it holds no sound progress
};

// The digests the sidecar lists; absent when there is no usable sidecar (older saves, or a
// sidecar that is itself damaged), and then nothing is judged by digest.
std::optional<std::set<std::string>> KnownDigests(std::string_view name) {
    const FileRead read = FileRead::Of(SaveGameSystem::DigestPath(name), SaveDigest::kMaxFileBytes);
    if (!read.ok()) return std::nullopt;
    std::set<std::string> digests = SaveDigest::Parse(read.bytes);
    if (digests.empty()) return std::nullopt;
    return digests;
}

Candidate Examine(const fs::path& path, const std::optional<std::set<std::string>>& digests) {
    Candidate candidate{FileRead::Of(path, SaveGameSystem::kMaxSaveFileBytes, "progress"), std::nullopt, {}};
    const FileRead& read = candidate.read;
    if (!read.ok()) {
        candidate.problem = "it " + read.reason;
        return candidate;
    }
    if (digests && !digests->contains(SaveDigest::Of(read.bytes))) {
        candidate.problem = "it was changed outside the game: its digest is not the one the game wrote";
        return candidate;
    }
    engine::Result<Saves> decoded = SavesCodec::Decode(read.bytes);
    if (!decoded) {
        candidate.problem = decoded.error().message;
        return candidate;
    }
    candidate.saves = std::move(decoded).value();
    return candidate;
}

bool IsUnreadable(const FileRead& read) {
    return read.status == FileRead::Status::Unreadable || read.status == FileRead::Status::NotAFile;
}

// An altered file that still reads as progress is better than none when there is no copy.
std::optional<Saves> DecodeDespiteDigest(const Candidate& candidate) {
    if (!candidate.read.ok()) return std::nullopt;
    engine::Result<Saves> decoded = SavesCodec::Decode(candidate.read.bytes);
    if (!decoded) return std::nullopt;
    return std::move(decoded).value();
}

} // namespace

// ---- the whole read ----

SaveLoad SaveGameSystem::Load(std::string_view name) {
    const fs::path path = GetSavePath(name);
    const std::optional<std::set<std::string>> digests = KnownDigests(name);
    Candidate current = Examine(path, digests);
    if (current.read.status == FileRead::Status::Missing) return {SaveLoad::Status::NoFile, std::nullopt, {}};
    if (current.saves) return {SaveLoad::Status::Loaded, std::move(current.saves), {}};
    if (IsUnreadable(current.read)) {
        Log::Error("Could not read the save file " + current.read.Problem() +
                   "; it is left as it is, and no progress is written over it");
        return {SaveLoad::Status::Unreadable, std::nullopt, current.read.reason};
    }

    Candidate previous = Examine(PreviousPath(name), digests);
    if (previous.saves) {
        Log::Warning("The save file " + path.string() + " is damaged (" + current.problem +
                     "); recovered the progress from " + PreviousPath(name).string() +
                     "; the damaged file is kept aside when progress is next saved");
        return {SaveLoad::Status::Recovered, std::move(previous.saves), current.problem};
    }
    if (std::optional<Saves> altered = DecodeDespiteDigest(current)) {
        Log::Warning("The save file " + path.string() + " is used as it is, although " + current.problem +
                     ": there is no sound previous copy");
        return {SaveLoad::Status::Loaded, std::move(altered), {}};
    }
    Log::Error("Could not load the save file " + path.string() + ": " + current.problem);
    return {SaveLoad::Status::Damaged, std::nullopt, current.problem};
}

std::optional<Saves> SaveGameSystem::LoadGame(std::string_view name) {
    return Load(name).saves;
}

// ---- the write ----

bool SaveGameSystem::SaveGame(const Saves& saves, std::string_view name) {
    const fs::path path = GetSavePath(name);
    const std::optional<std::set<std::string>> digests = KnownDigests(name);
    const Candidate current = Examine(path, digests);
    if (IsUnreadable(current.read)) {
        Log::Error("Did not write the save file " + current.read.Problem() +
                   ", and the progress in it must not be overwritten");
        return false;
    }

    // The copy to fall back on: the file being replaced when it is sound, else the copy
    // already kept, when that is sound.
    std::optional<std::string> previous;
    if (current.saves) {
        if (!engine::AtomicFile::Write(PreviousPath(name), current.read.bytes))
            Log::Warning("Could not keep the previous save file as " + PreviousPath(name).string());
        else
            previous = current.read.bytes;
    } else {
        if (current.read.status != FileRead::Status::Missing) {
            // Damaged or altered: possibly progress this build cannot read; keep it.
            const std::optional<fs::path> kept = engine::AtomicFile::MoveAside(path);
            if (!kept) {
                Log::Error("Did not write the save file: the unreadable " + path.string() +
                           " could not be moved aside");
                return false;
            }
            Log::Warning("Kept the damaged save file as " + kept->string());
        }
        Candidate kept = Examine(PreviousPath(name), digests);
        if (kept.saves) previous = std::move(kept.read.bytes);
    }

    // The digests go first: a crash before the rename then leaves the old file, whose
    // digest is listed as the previous one.
    const std::string bytes = SavesCodec::Encode(saves);
    std::set<std::string> written{SaveDigest::Of(bytes)};
    if (previous) written.insert(SaveDigest::Of(*previous));
    if (!engine::AtomicFile::Write(DigestPath(name), SaveDigest::Format(written)))
        Log::Warning("Could not record the save file's digest in " + DigestPath(name).string());
    if (!engine::AtomicFile::Write(path, bytes)) {
        Log::Error("Could not write the save file " + path.string());
        return false;
    }
    return true;
}

bool SaveGameSystem::DeleteSaveGame(std::string_view name) {
    std::error_code error;
    fs::remove(GetSavePath(name), error);
    const bool deleted = !error;
    // The copies go too: a deleted save must not come back from its previous copy.
    fs::remove(PreviousPath(name), error);
    fs::remove(DigestPath(name), error);
    return deleted;
}

bool SaveGameSystem::DoesSaveGameExist(std::string_view name) {
    std::error_code error;
    return fs::exists(GetSavePath(name), error);
}

fs::path SaveGameSystem::GetSavePath(std::string_view name) {
    return engine::DataFolder::Path() / (std::string(name) + ".sav");
}

fs::path SaveGameSystem::PreviousPath(std::string_view name) {
    return engine::DataFolder::Path() / (std::string(name) + ".sav.prev");
}

fs::path SaveGameSystem::DigestPath(std::string_view name) {
    return engine::DataFolder::Path() / (std::string(name) + ".sav.digest");
}

} // namespace rivulet::game
