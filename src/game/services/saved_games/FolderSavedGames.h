#pragma once
// The local saved-games backend: a folder holding one file per saved game, with its
// content and metadata (version, time, device). The folder may be one that a sync client
// shares between machines; each device also keeps, in its own data folder, a copy of the
// version it last read or committed, which is how an open notices that another writer
// committed in between and hands both versions to the conflict callback.
//
// All file work runs on a worker thread, in request order; callbacks are posted to the
// main loop. Commits replace the file in one atomic step and refuse to overwrite a version
// other than the one opened. A saved-game file that cannot be read is moved aside (kept
// with a ".bad-" suffix) and the saved game reads as never committed.

#include "game/services/saved_games/SavedGamesService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rivulet::game {

class FolderSavedGames final : public SavedGamesService {
public:
    using PostToMainLoop = std::function<void(std::function<void()>)>;

    struct Options {
        std::filesystem::path folder;       // the saved games, possibly shared
        std::filesystem::path deviceFolder; // this device's copies of what it last read
        std::string deviceName;
        PostToMainLoop post; // thread-safe; runs the callback on the main loop
    };

    // Content larger than this is refused on commit and treated as damage on reading.
    static constexpr uintmax_t kMaxContentBytes = 4u << 20;

    explicit FolderSavedGames(Options options);
    // Finishes the file work already requested; callbacks that are still due are posted.
    ~FolderSavedGames() override;

    // The folder SetConfiguredFolder chose, else the player's (CloudFolderSetting), else
    // <data folder>/saved_games.
    static std::filesystem::path ConfiguredFolder();
    static void SetConfiguredFolder(std::filesystem::path folder);
    // Forgets the versions this device saw: after a change of folder they belong to another
    // folder's saved games and would read as a conflict.
    static void ForgetSeenVersions();
    // <data folder>/saved_games_seen
    static std::filesystem::path DefaultDeviceFolder();
    // The host name, or "this device".
    static std::string DefaultDeviceName();

    // Nothing to configure: the folder is the whole client.
    void Activate() override {}
    // Succeeds when the folders exist or can be made.
    void Authenticate(AuthenticateCallback done) override;
    bool IsAuthenticated() const override;
    // Names are 1 to 64 letters, digits, '_' or '-': a name never leaves the folder.
    void OpenWithManualConflictResolution(const std::string& name, ConflictCallback onConflict,
                                          OpenCallback onOpened) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameMetadata& game, std::string data, CommitCallback done) override;

private:
    struct State;
    class Worker;
    class Resolver;

    std::shared_ptr<State> state_;
    std::shared_ptr<Worker> worker_;
};

} // namespace rivulet::game
