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
    if (!service_) service_ = MakeDefaultService();
    StartRoutine(GPGSInit(kStartDelay));
}

void PlayGamesScript::OnDestroy() {
    instance.Release(this);
}

std::shared_ptr<SavedGamesService> PlayGamesScript::MakeDefaultService() {
    engine::World* world = &gameObject->GetWorld();
    return std::make_shared<FolderSavedGames>(FolderSavedGames::Options{
        FolderSavedGames::ConfiguredFolder(), FolderSavedGames::DefaultDeviceFolder(),
        FolderSavedGames::DefaultDeviceName(),
        [world](std::function<void()> callback) { world->Post(std::move(callback)); }});
}

// ---- requests ----

void PlayGamesScript::StartGPGSInit() {
    StartRoutine(GPGSInit(0));
}

engine::Routine PlayGamesScript::GPGSInit(float delay) {
    co_await engine::Seconds{delay};
    if (!service_) service_ = MakeDefaultService();
    service_->Activate();
    SignIn();
}

void PlayGamesScript::SignIn() {
    if (!service_) return;
    ++pending_;
    service_->Authenticate([self = engine::Ref<PlayGamesScript>(this)](bool) {
        if (!self) return;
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
    ++pending_;
    service_->OpenWithManualConflictResolution(
        std::string(SAVE_NAME),
        [self](const std::shared_ptr<SavedGameConflictResolver>& resolver, const SavedGameMetadata& original,
               const std::optional<std::string>& originalData, const SavedGameMetadata& unmerged,
               const std::optional<std::string>& unmergedData) {
            if (self) self->ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
        },
        [self](SavedGameStatus status, const SavedGameMetadata& game) {
            if (!self) return;
            self->OnSavedGameOpened(status, game);
            --self->pending_;
        });
}

bool PlayGamesScript::FlushBeforeExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    engine::World& world = gameObject->GetWorld();
    while (pending_ > 0) {
        if (world.RunPosted() > 0) continue;
        if (std::chrono::steady_clock::now() >= deadline) {
            engine::Log::Warning("The cloud copy may lag the local progress: " + std::to_string(pending_) +
                                 " saved-game requests were still unanswered at exit");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// ---- the steps of an open ----

void PlayGamesScript::OnSavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game) {
    if (status != SavedGameStatus::Success) {
        Message("Fail");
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
    service_->ReadBinaryData(
        game, [self = engine::Ref<PlayGamesScript>(this)](SavedGameStatus status, const std::string& data) {
            if (!self) return;
            self->OnSavedGameDataRead(status, data);
            --self->pending_;
        });
}

void PlayGamesScript::OnSavedGameDataRead(SavedGameStatus status, const std::string& savedData) {
    Message("SavedGameDataRead:" + std::string(SavedGameStatusName(status)));
    if (status != SavedGameStatus::Success) return;
    const std::string cloudData = DecodeAscii(savedData);
    Message("savedData.Length =" + std::to_string(savedData.size()) + " cloud string:" + cloudData);
    StringToGameData(cloudData);
}

void PlayGamesScript::SaveGame(const SavedGameMetadata& game) {
    std::string content = GameDataToString();
    if (content.empty()) {
        engine::Log::Warning("Nothing uploaded to the cloud: there is no local progress yet");
        return;
    }
    ++pending_;
    service_->CommitUpdate(
        game, std::move(content),
        [self = engine::Ref<PlayGamesScript>(this)](SavedGameStatus status, const SavedGameMetadata& next) {
            if (!self) return;
            self->OnSavedGameDataWritten(status, next);
            --self->pending_;
        });
    Message("Data succesfully uploaded to the cloud");
}

void PlayGamesScript::OnSavedGameDataWritten(SavedGameStatus status, const SavedGameMetadata&) {
    Message("data written " + std::string(SavedGameStatusName(status)));
}

void PlayGamesScript::ResolveConflict(const std::shared_ptr<SavedGameConflictResolver>& resolver,
                                      const SavedGameMetadata& original,
                                      const std::optional<std::string>& originalData,
                                      const SavedGameMetadata& unmerged,
                                      const std::optional<std::string>& unmergedData) {
    Message("ResolveConflict");
    const ConflictDecision decision =
        CloudMerge::ResolveConflict(DecodeAscii(originalData), DecodeAscii(unmergedData));
    if (!decision.message.empty()) Message(decision.message);
    if (!decision.problem.empty()) engine::Log::Warning("Cloud save conflict: " + decision.problem);
    resolver->ChooseMetadata(decision.keep == ConflictSide::Unmerged ? unmerged : original);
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
    const std::optional<ChaptersList> none;
    const std::optional<ChaptersList>& local = saves ? saves->ChaptersData() : none;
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
        SaveLocal(std::move(cloud).value());
        break;
    case CloudMergeAction::UploadLocal:
        SaveDataToCloud();
        break;
    case CloudMergeAction::Nothing:
        break;
    }
    if (!decision.message.empty()) Message(decision.message);
}

void PlayGamesScript::SaveLocal(ChaptersList cloudList) {
    SaveGameSystem::SaveGame(Saves{cloudList}, Tags::SAVE_NAME);
    if (SaveManager* saves = SaveManager::Instance()) saves->SetChaptersData(std::move(cloudList));
    DataSavedLocalEvent.Raise();
}

void PlayGamesScript::Message(const std::string& text) {
    if (DebugMessageEvent.HasSubscribers()) DebugMessageEvent.Raise(text);
}

} // namespace rivulet::game
