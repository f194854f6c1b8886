/*
 * Runs each sync as a chain of service callbacks: signing in leads to a download, an open leads to
 * a read or a commit depending on isSaving, and a read ends in the merge, which may save the list
 * locally or start an upload. Two numbers tie the chain together. pending_ goes up when a request
 * is made and down when its answer has been handled, and FlushBeforeExit waits on it;
 * serviceRound_ is captured with each request, so that answers from a replaced service can be told
 * apart.
 */
#include "game/progress/PlayGamesScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/ManagerInstance.h"
#include "game/progress/CloudMerge.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Saves.h"
#include "game/progress/Tags.h"
#include "game/services/saved_games/CloudFolderSetting.h"
#include "game/services/saved_games/FolderSavedGames.h"

#include <algorithm>
#include <thread>

namespace rivulet::game {

namespace {

ManagerInstance<PlayGamesScript> instance;

// Content travels as ASCII, one byte per character; other bytes read as '?', as an ASCII
// decoder reads them.
std::string DecodeAscii(std::string bytes) {
    std::replace_if(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }, '?');
    return bytes;
}

std::optional<std::string> DecodeAscii(const std::optional<std::string>& bytes) {
    // Absent content stays absent instead of turning into an empty string, so CloudMerge can tell
    // the two apart.
    if (!bytes) return std::nullopt;
    return DecodeAscii(*bytes);
}

} // namespace

// ---- instance and events ----

PlayGamesScript* PlayGamesScript::Instance() {
    return instance.get();
}

void PlayGamesScript::SetInstance(PlayGamesScript* script) {
    instance.Set(script);
}

void PlayGamesScript::Awake() {
    instance.Set(this);
}

void PlayGamesScript::Start() {
    // A service handed over through SetService before this point is kept.
    if (!service_) service_ = MakeDefaultService();
    signIn_ = StartRoutine(GPGSInit(kStartDelay));
}

void PlayGamesScript::OnDestroy() {
    instance.Release(this);
}

std::shared_ptr<SavedGamesService> PlayGamesScript::MakeDefaultService() {
    // Answers are posted to the world, which is also where FlushBeforeExit collects them. The
    // callback holds the world and not this component, so the world has to outlive the service's
    // last post.
    engine::World* world = &gameObject->GetWorld();
    return std::make_shared<FolderSavedGames>(FolderSavedGames::Options{
        FolderSavedGames::ConfiguredFolder(), FolderSavedGames::DefaultDeviceFolder(),
        FolderSavedGames::DefaultDeviceName(),
        [world](std::function<void()> callback) { world->Post(std::move(callback)); }});
}

engine::Result<bool> PlayGamesScript::ChooseFolder(const std::filesystem::path& folder) {
    // Both branches return on failure before the service or the round is touched, so a refused
    // folder leaves the running sync as it was.
    if (folder.empty()) {
        if (!CloudFolderSetting::Forget()) return engine::Error{"the choice could not be undone"};
    } else if (const auto chosen = CloudFolderSetting::Choose(folder); !chosen) {
        return chosen.error();
    }
    FolderSavedGames::ForgetSeenVersions();
    // The old service finishes what it was asked before it goes; its answers are dropped.
    ++serviceRound_;
    // The round has gone up by now, so requests to the new service carry the new number. A request
    // made in round 0 is stale once the round is 1.
    service_ = MakeDefaultService();
    StartGPGSInit();
    return true;
}

std::optional<std::filesystem::path> PlayGamesScript::ChosenFolder() {
    return CloudFolderSetting::Load();
}

// ---- requests ----

void PlayGamesScript::StartGPGSInit() {
    // One sign-in waits at a time: a tap before the start's sign-in takes its place.
    StopRoutine(signIn_);
    signIn_ = StartRoutine(GPGSInit(0));
}

engine::Routine PlayGamesScript::GPGSInit(float delay) {
    co_await engine::Seconds{delay};
    // Checked again here because the cloud button may start this routine before Start has made a
    // service.
    if (!service_) service_ = MakeDefaultService();
    service_->Activate();
    SignIn();
}

void PlayGamesScript::SignIn() {
    if (!service_) return;
    BeginRound();
    // Counted before the call, so the count is right even if the answer arrives within it.
    ++pending_;
    // The answer may come after this component is destroyed, hence a Ref that can be tested and
    // not a bare this. The round is copied as it stands now, to be compared with the one in force
    // when the answer arrives.
    service_->Authenticate([self = engine::Ref<PlayGamesScript>(this), round = serviceRound_](bool success) {
        if (!self) return;
        if (self->Stale(round)) return;
        if (success)
            self->StatusChanged();
        else
            self->Report(Trouble::Unreachable);
        // The download's open is counted before the sign-in is taken off, so pending_ goes 1, 2, 1
        // and does not touch zero between steps. The other callbacks keep the same order. After a
        // failed sign-in LoadData returns by itself unless the service is authenticated.
        self->LoadData();
        --self->pending_;
    });
}

void PlayGamesScript::LoadData() {
    if (!service_ || !service_->IsAuthenticated()) return;
    isSaving = false;
    Open();
}

void PlayGamesScript::SaveDataToCloud() {
    if (!service_ || !service_->IsAuthenticated()) return;
    Message("user auth for save");
    isSaving = true;
    Open();
}

void PlayGamesScript::Open() {
    const engine::Ref<PlayGamesScript> self(this);
    const int round = serviceRound_;
    ++pending_;
    // The first callback settles a conflict and the second ends the open. Only the second lowers
    // pending_, since an open with a conflict is still unanswered until then.
    service_->OpenWithManualConflictResolution(
        std::string(SAVE_NAME),
        [self, round](const std::shared_ptr<SavedGameConflictResolver>& resolver,
                      const SavedGameMetadata& original, const std::optional<std::string>& originalData,
                      const SavedGameMetadata& unmerged, const std::optional<std::string>& unmergedData) {
            if (!self) return;
            // A replaced service's open ends as it stands; its answer is dropped below.
            if (self->serviceRound_ != round) return resolver->ChooseMetadata(original);
            self->ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
        },
        [self, round](SavedGameStatus status, const SavedGameMetadata& game) {
            if (!self || self->Stale(round)) return;
            self->OnSavedGameOpened(status, game);
            --self->pending_;
        });
}

bool PlayGamesScript::FlushBeforeExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    engine::World& world = gameObject->GetWorld();
    while (pending_ > 0) {
        // A delivered answer may have made a follow-up request, so the loop looks again at once.
        // The limit is tested only when nothing was delivered; even a limit of zero therefore
        // handles the answers that are already queued.
        if (world.RunPosted() > 0) continue;
        if (std::chrono::steady_clock::now() >= deadline) {
            engine::Log::Warning("The cloud copy may lag the local progress: " + std::to_string(pending_) +
                                 " saved-game requests were still unanswered at exit");
            return false;
        }
        // A short sleep keeps the wait from spinning while the service works.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// ---- the steps of an open ----

void PlayGamesScript::OnSavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game) {
    // A failed open ends the chain here: neither a read nor a commit is requested.
    if (status != SavedGameStatus::Success) {
        Message("Fail");
        Report(status == SavedGameStatus::Conflict ? Trouble::ConflictPending : Trouble::Failed,
               std::string(SavedGameStatusName(status)));
        return;
    }
    Message(std::string("Success ") + (isSaving ? "True" : "False"));
    if (isSaving)
        SaveGame(game);
    else
        LoadGame(game);
}

void PlayGamesScript::LoadGame(const SavedGameMetadata& game) {
    Message("LoadGame");
    ++pending_;
    service_->ReadBinaryData(game, [self = engine::Ref<PlayGamesScript>(this),
                                    round = serviceRound_](SavedGameStatus status, const std::string& data) {
        if (!self || self->Stale(round)) return;
        self->OnSavedGameDataRead(status, data);
        --self->pending_;
    });
}

void PlayGamesScript::OnSavedGameDataRead(SavedGameStatus status, const std::string& savedData) {
    Message("SavedGameDataRead:" + std::string(SavedGameStatusName(status)));
    if (status != SavedGameStatus::Success) {
        Report(Trouble::Failed, std::string(SavedGameStatusName(status)));
        return;
    }
    // The sync time marks the successful read itself, whatever the merge below makes of the
    // content.
    Synced();
    const std::string cloudData = DecodeAscii(savedData);
    Message("savedData.Length =" + std::to_string(savedData.size()) + " cloud string:" + cloudData);
    StringToGameData(cloudData);
}

void PlayGamesScript::SaveGame(const SavedGameMetadata& game) {
    std::string content = GameDataToString();
    // Returns before pending_ is raised, since no answer would come to lower it again.
    if (content.empty()) {
        engine::Log::Warning("Nothing uploaded to the cloud: there is no local progress yet");
        return;
    }
    ++pending_;
    service_->CommitUpdate(game, std::move(content),
                           [self = engine::Ref<PlayGamesScript>(this),
                            round = serviceRound_](SavedGameStatus status, const SavedGameMetadata& next) {
                               if (!self || self->Stale(round)) return;
                               self->OnSavedGameDataWritten(status, next);
                               --self->pending_;
                           });
    Message("Data succesfully uploaded to the cloud");
}

void PlayGamesScript::OnSavedGameDataWritten(SavedGameStatus status, const SavedGameMetadata&) {
    Message("data written " + std::string(SavedGameStatusName(status)));
    if (status == SavedGameStatus::Success)
        Synced();
    else
        Report(status == SavedGameStatus::Conflict ? Trouble::ConflictPending : Trouble::Failed,
               std::string(SavedGameStatusName(status)));
}

void PlayGamesScript::ResolveConflict(const std::shared_ptr<SavedGameConflictResolver>& resolver,
                                      const SavedGameMetadata& original,
                                      const std::optional<std::string>& originalData,
                                      const SavedGameMetadata& unmerged,
                                      const std::optional<std::string>& unmergedData) {
    Message("ResolveConflict");
    // The original is the other device's version and the unmerged one is this device's; the
    // decision is made on their decoded contents.
    const ConflictDecision decision =
        CloudMerge::ResolveConflict(DecodeAscii(originalData), DecodeAscii(unmergedData));
    if (!decision.message.empty()) Message(decision.message);
    if (!decision.problem.empty()) engine::Log::Warning("Cloud save conflict: " + decision.problem);
    const bool keepOurs = decision.keep == ConflictSide::Unmerged;
    // Both fields are filled in before Report, because it raises StatusChangedEvent and
    // subscribers read them from there.
    status_.otherDevice = original.deviceName;
    status_.keptThisDevice = keepOurs;
    Report(Trouble::Conflict);
    // Chosen last, so that the status already describes the conflict if the open goes on within
    // this call.
    resolver->ChooseMetadata(keepOurs ? unmerged : original);
}

// ---- the merge ----

std::string PlayGamesScript::GameDataToString() const {
    const SaveManager* saves = SaveManager::Instance();
    if (!saves || !saves->ChaptersData()) return "";
    return JsonHelper::ToJson(*saves->ChaptersData());
}

void PlayGamesScript::StringToGameData(const std::string& cloudData) {
    Message("string to game data");
    const SaveManager* saves = SaveManager::Instance();
    // Gives the reference below something to bind to when there is no SaveManager; it then reads
    // as no local progress.
    const std::optional<ChaptersList> none;
    const std::optional<ChaptersList>& local = saves ? saves->ChaptersData() : none;
    // An empty saved game is not an error: the local progress, if there is one, is uploaded into
    // it.
    if (cloudData.empty()) {
        Message("cloudData is empty and progress is null");
        if (local) SaveDataToCloud();
        return;
    }
    engine::Result<ChaptersList> cloud = JsonHelper::FromJson(cloudData);
    if (!cloud) {
        engine::Log::Error("Cloud progress ignored, it is not progress: " + cloud.error().message);
        return;
    }
    Message("cloudList.Count:" + std::to_string(cloud.value().size()));
    const CloudMergeDecision decision = CloudMerge::Decide(local, cloud.value());
    switch (decision.action) {
    case CloudMergeAction::AdoptCloud:
        // Moved only now, after the count message and Decide have read the list.
        SaveLocal(std::move(cloud).value());
        break;
    case CloudMergeAction::UploadLocal:
        // Opens the saved game a second time, now with isSaving set. The commit that follows
        // starts no read, so a merge cannot set off another merge by itself.
        SaveDataToCloud();
        break;
    case CloudMergeAction::Nothing:
        break;
    }
    if (!decision.message.empty()) Message(decision.message);
}

void PlayGamesScript::SaveLocal(ChaptersList cloudList) {
    // The file is written first and the list moved into the manager after it. The event comes
    // last, so subscribers that redraw find the new list in place.
    SaveGameSystem::SaveGame(Saves{cloudList}, Tags::SAVE_NAME);
    if (SaveManager* saves = SaveManager::Instance()) saves->SetChaptersData(std::move(cloudList));
    DataSavedLocalEvent.Raise();
}

// This also takes the answer off pending_, so it must be called just once per counted answer, and
// the caller must return without lowering the count again. The conflict callback compares the
// rounds directly for that reason: its open is still to be answered.
bool PlayGamesScript::Stale(int round) {
    if (round == serviceRound_) return false;
    --pending_;
    return true;
}

void PlayGamesScript::BeginRound() {
    // Only SignIn begins a round, so a conflict stays in view through later uploads until the next
    // sign-in. The last sync time is kept.
    status_.trouble = Trouble::None;
    status_.detail.clear();
    StatusChanged();
}

void PlayGamesScript::Synced() {
    using namespace std::chrono;
    // Leaves the trouble alone, so a conflict settled on the way to this read or commit still
    // shows.
    status_.lastSyncUnixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    StatusChanged();
}

void PlayGamesScript::Report(Trouble trouble, std::string detail) {
    // A conflict settled in this round stays in view over a later failure's news.
    if (status_.trouble != Trouble::Conflict || trouble == Trouble::Conflict) {
        // The detail changes only together with its trouble. Conflict then Failed keeps Conflict
        // and its empty detail, while Failed then Conflict replaces both.
        status_.trouble = trouble;
        status_.detail = std::move(detail);
    }
    StatusChanged();
}

void PlayGamesScript::StatusChanged() {
    // Asked of the service anew at each change, so it also follows a replaced service.
    status_.signedIn = service_ && service_->IsAuthenticated();
    StatusChangedEvent.Raise();
}

void PlayGamesScript::Message(const std::string& text) {
    if (DebugMessageEvent.HasSubscribers()) DebugMessageEvent.Raise(text);
}

} // namespace rivulet::game
