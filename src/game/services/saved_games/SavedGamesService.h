#pragma once
// A cloud saved-games service: named saved games, each a blob of bytes with metadata,
// opened with manual conflict resolution, read, and committed.
//
// Every callback arrives on the main loop, never inside the call that requested it, and
// exactly once per request. An open always prefetches both versions on a conflict and
// reads from the local copy when it is current.

#include "game/services/saved_games/SavedGameMetadata.h"
#include "game/services/saved_games/SavedGameStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rivulet::game {

// Handed to the conflict callback; the open waits until a version is chosen.
class SavedGameConflictResolver {
public:
    virtual ~SavedGameConflictResolver() = default;
    // Continues the open with the version whose metadata this is: one of the two that the
    // conflict callback received. Any other metadata ends the open with BadInput. Only the
    // first call counts.
    virtual void ChooseMetadata(const SavedGameMetadata& chosen) = 0;
};

class SavedGamesService {
public:
    using AuthenticateCallback = std::function<void(bool success)>;
    // `original` is the version the service holds; `unmerged` the one it conflicts with.
    // Data is absent when that version has no content at all.
    using ConflictCallback = std::function<void(
        const std::shared_ptr<SavedGameConflictResolver>& resolver, const SavedGameMetadata& original,
        const std::optional<std::string>& originalData, const SavedGameMetadata& unmerged,
        const std::optional<std::string>& unmergedData)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const std::string& data)>;
    using CommitCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;

    virtual ~SavedGamesService() = default;

    // Configures the client with saved games enabled; later calls go to it.
    virtual void Activate() = 0;
    // The callback comes once, successful or not.
    virtual void Authenticate(AuthenticateCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Opens (creating when missing) the saved game `name`. On a conflict `onConflict` comes
    // first; `onOpened` follows once a version has been chosen.
    virtual void OpenWithManualConflictResolution(const std::string& name, ConflictCallback onConflict,
                                                  OpenCallback onOpened) = 0;
    // The content of the version that `game` (from an open) describes; empty when none.
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) = 0;
    // Replaces the content of the opened saved game `game`, leaving description, cover
    // image and played time unchanged. The callback carries the new version's metadata.
    virtual void CommitUpdate(const SavedGameMetadata& game, std::string data, CommitCallback done) = 0;
};

} // namespace rivulet::game
