/*
 * Most requests append a line to `calls` and queue a closure holding the answer; the caller hears
 * nothing until DeliverNext or DeliverAll runs that queue from the front. Open, read and commit
 * capture their status and content when they are called, so a test sets those fields before the
 * request. A conflicting open takes two deliveries: the first runs the conflict callback, and the
 * resolver's ChooseMetadata then queues the second, which completes the open.
 */
#include "game/services/saved_games/RecordingSavedGames.h"

#include <memory>
#include <utility>

namespace rivulet::game {

// Holds a plain reference to the service, so it must not be used after the service is gone.
class RecordingSavedGames::Resolver final : public SavedGameConflictResolver {
public:
    Resolver(RecordingSavedGames& service, OpenCallback onOpened)
        : service_(service), onOpened_(std::move(onOpened)) {}

    void ChooseMetadata(const SavedGameMetadata& chosen) override {
        // The conflicting open cleared `chosen`, so the first call finds it empty; a repeat
        // returns here and queues no second completion.
        if (service_.chosen) return;
        service_.chosen = chosen;
        service_.Hold([done = onOpened_, status = service_.openStatus, chosen] {
            if (done) done(status, chosen);
        });
    }

private:
    RecordingSavedGames& service_;
    OpenCallback onOpened_;
};

void RecordingSavedGames::DeliverNext() {
    if (pending_.empty()) return;
    // Taken off the queue before it runs, because the callback may queue more or deliver in turn.
    std::function<void()> callback = std::move(pending_.front());
    pending_.pop_front();
    callback();
}

void RecordingSavedGames::DeliverAll() {
    for (int i = 0; i < 1000 && !pending_.empty(); ++i)
        DeliverNext();
}

void RecordingSavedGames::Activate() {
    calls.push_back("Activate");
}

void RecordingSavedGames::Authenticate(AuthenticateCallback done) {
    calls.push_back("Authenticate");
    Hold([this, done = std::move(done)] {
        // Read at delivery, not at the request: changing authenticateSucceeds in between changes
        // this answer.
        authenticated = authenticateSucceeds;
        if (done) done(authenticateSucceeds);
    });
}

void RecordingSavedGames::OpenWithManualConflictResolution(const std::string& name,
                                                           ConflictCallback onConflict,
                                                           OpenCallback onOpened) {
    calls.push_back("Open " + name);
    // Without a conflict callback the conflict stays set for a later open, and this one completes
    // normally.
    if (nextConflict && onConflict) {
        Conflict conflict = *std::exchange(nextConflict, std::nullopt);
        chosen.reset();
        auto resolver = std::make_shared<Resolver>(*this, std::move(onOpened));
        Hold([onConflict = std::move(onConflict), resolver, conflict] {
            onConflict(resolver, conflict.original, conflict.originalData, conflict.unmerged,
                       conflict.unmergedData);
        });
        return;
    }
    Hold([done = std::move(onOpened), status = openStatus, game = stored] {
        if (done) done(status, game);
    });
}

void RecordingSavedGames::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    calls.push_back("Read " + game.name + " v" + std::to_string(game.version));
    Hold([done = std::move(done), status = readStatus, data = storedData] {
        if (done) done(status, status == SavedGameStatus::Success ? data : std::string());
    });
}

void RecordingSavedGames::CommitUpdate(const SavedGameMetadata& game, std::string data, CommitCallback done) {
    // Recorded before `data` is moved from below.
    calls.push_back("Commit " + game.name + " v" + std::to_string(game.version) + ": " + data);
    // A failed commit hands the caller's own metadata back and leaves the stored game untouched.
    SavedGameMetadata result = game;
    if (commitStatus == SavedGameStatus::Success) {
        storedData = std::move(data);
        // Counts from the caller's version, not the stored one: committing v3 stores v4, even over
        // v7.
        stored.version = game.version + 1;
        result = stored;
    }
    Hold([done = std::move(done), status = commitStatus, result] {
        if (done) done(status, result);
    });
}

} // namespace rivulet::game
