#pragma once
// Mirrors the progress in one cloud saved game, "GPGS", holding the progress's JSON form.
// A few seconds after start it signs in, downloads the saved game and merges it with the
// local progress; after every win it uploads the local progress. The merge never combines
// levels: whichever list reaches further replaces the other whole (CloudMerge).
//
// Cloud content is outside input: only the JSON wrapper form with sane counts and valid
// states is merged; anything else is logged and left alone. A conflict keeps the version
// that has more chapters, or the one that can be read.
//
// Every service callback arrives on the main loop; callbacks that arrive after this
// component is gone are dropped. Status messages go to DebugMessageEvent, only while it has
// subscribers.
//
// Sections: instance and events, requests, the steps of an open, the merge.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/progress/LevelsData.h"
#include "game/services/saved_games/SavedGamesService.h"

#include "engine/core/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::game {

class PlayGamesScript : public engine::Behaviour {
public:
    // ---- instance and events ----
    // The last instance created; null when none is alive.
    static PlayGamesScript* Instance();
    static void SetInstance(PlayGamesScript* script);

    static constexpr std::string_view SAVE_NAME = "GPGS";
    // Seconds after start before the first sign-in.
    static constexpr float kStartDelay = 5.0f;

    // What the next successful open does: upload (true) or download (false). One flag for
    // all requests, so the latest request decides what a pending open does.
    bool isSaving = false;
    engine::Event<const std::string&> DebugMessageEvent;
    // The cloud's progress has been adopted locally (menus redraw).
    engine::Event<> DataSavedLocalEvent;

    // What the cloud-saves button shows: whether the service is signed in, when the cloud
    // copy and the local progress last met (a read or a commit that succeeded), and what went
    // wrong in the latest round of syncing.
    enum class Trouble {
        None,
        Conflict,        // two devices' progress differed; settled (see keptThisDevice)
        ConflictPending, // another device committed first; the next sync settles it
        Unreachable,     // the service could not be signed in to
        Failed,          // an open, read or commit failed (detail: the status)
    };
    struct Status {
        bool signedIn = false;
        // Milliseconds since 1970 (UTC); 0 before the first sync of this run.
        int64_t lastSyncUnixMs = 0;
        Trouble trouble = Trouble::None;
        // For a conflict: the other device, and whether this device's progress was kept.
        std::string otherDevice;
        bool keptThisDevice = false;
        std::string detail;
    };
    const Status& SyncStatus() const { return status_; }
    // Raised whenever SyncStatus changes.
    engine::Event<> StatusChangedEvent;

    // The service; the folder backend (FolderSavedGames) when none is set before Start.
    void SetService(std::shared_ptr<SavedGamesService> service) { service_ = std::move(service); }
    SavedGamesService* Service() const { return service_.get(); }

    // The desktop's sign-in: the saved games move to the folder the player chose (a folder a
    // sync client keeps), or back to this computer only for an empty path; then sign-in and
    // download follow as after the cloud button. The reason when the folder was refused,
    // with nothing changed.
    engine::Result<bool> ChooseFolder(const std::filesystem::path& folder);
    // The player's folder; absent while the saved games stay on this computer.
    static std::optional<std::filesystem::path> ChosenFolder();

    // ---- requests ----
    // Signs in and downloads now (the cloud button).
    void StartGPGSInit();
    // Waits `delay` seconds, activates the client, signs in.
    engine::Routine GPGSInit(float delay);
    // Authenticates; when the answer comes, successful or not, downloads.
    void SignIn();
    // Download; skipped when not signed in.
    void LoadData();
    // Upload, after every win; skipped when not signed in.
    void SaveDataToCloud();
    // At exit, when no frame follows: delivers the service's answers until every request
    // made so far is done (an upload's open is followed by its commit), for at most `limit`.
    // Without it the last win's upload would be dropped and the cloud copy lag the save.
    // False, with a warning, when requests were still unanswered at the limit.
    bool FlushBeforeExit(std::chrono::milliseconds limit);
    // Requests whose answer has not arrived yet.
    int PendingRequests() const { return pending_; }

    // ---- the steps of an open ----
    void OnSavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game);
    void LoadGame(const SavedGameMetadata& game);
    void OnSavedGameDataRead(SavedGameStatus status, const std::string& savedData);
    // Commits the local progress; with no local progress nothing is committed, so that an
    // empty upload never replaces the cloud's progress.
    void SaveGame(const SavedGameMetadata& game);
    void OnSavedGameDataWritten(SavedGameStatus status, const SavedGameMetadata& game);
    void ResolveConflict(const std::shared_ptr<SavedGameConflictResolver>& resolver,
                         const SavedGameMetadata& original, const std::optional<std::string>& originalData,
                         const SavedGameMetadata& unmerged, const std::optional<std::string>& unmergedData);

    // ---- the merge ----
    // The compact JSON form of the local progress; empty when there is none.
    std::string GameDataToString() const;
    void StringToGameData(const std::string& cloudData);
    // Writes `cloudList` to the save file, makes it the local progress, raises
    // DataSavedLocalEvent. The load-time correction is not applied.
    void SaveLocal(ChaptersList cloudList);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Message(const std::string& text);
    std::shared_ptr<SavedGamesService> MakeDefaultService();

    // Whether an answer belongs to a service that has been replaced since it was asked; such
    // an answer only counts as no longer pending.
    bool Stale(int round);
    // A new round of syncing begins: its conflict and failure are its own.
    void BeginRound();
    void Synced();
    void Report(Trouble trouble, std::string detail = {});
    void StatusChanged();

    std::shared_ptr<SavedGamesService> service_;
    int pending_ = 0;
    engine::RoutineHandle signIn_;
    // Raised when the service is replaced (a new folder).
    int serviceRound_ = 0;
    Status status_;
};

} // namespace rivulet::game
