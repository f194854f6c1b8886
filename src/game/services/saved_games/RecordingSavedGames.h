#pragma once
// A saved-games service for tests: it records every request, answers with the statuses and
// content it is given, and holds each callback until the test delivers it, the way the
// main loop would deliver a real backend's answer a frame or more later.

#include "game/services/saved_games/SavedGamesService.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::game {

class RecordingSavedGames final : public SavedGamesService {
public:
    struct Conflict {
        SavedGameMetadata original;
        std::optional<std::string> originalData;
        SavedGameMetadata unmerged;
        std::optional<std::string> unmergedData;
    };

    // The requests in order: "Activate", "Authenticate", "Open <name>", "Read <name> v<version>",
    // "Commit <name> v<version>: <data>".
    std::vector<std::string> calls;

    bool authenticated = false;
    bool authenticateSucceeds = true;
    SavedGameStatus openStatus = SavedGameStatus::Success;
    SavedGameStatus readStatus = SavedGameStatus::Success;
    SavedGameStatus commitStatus = SavedGameStatus::Success;

    // The saved game the service holds; a successful commit replaces its content and raises
    // its version.
    SavedGameMetadata stored{"GPGS", 1, 0, "recording"};
    std::string storedData;

    // Reported by the next open, before its completion.
    std::optional<Conflict> nextConflict;
    // What the conflict resolver was told to keep.
    std::optional<SavedGameMetadata> chosen;

    size_t PendingCount() const { return pending_.size(); }
    // Delivers the oldest held callback; callbacks it causes are held in turn.
    void DeliverNext();
    // Delivers until nothing is held (bounded, in case of a request loop).
    void DeliverAll();

    void Activate() override;
    void Authenticate(AuthenticateCallback done) override;
    bool IsAuthenticated() const override { return authenticated; }
    void OpenWithManualConflictResolution(const std::string& name, ConflictCallback onConflict,
                                          OpenCallback onOpened) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameMetadata& game, std::string data, CommitCallback done) override;

private:
    class Resolver;

    void Hold(std::function<void()> callback) { pending_.push_back(std::move(callback)); }

    std::deque<std::function<void()>> pending_;
};

} // namespace rivulet::game
