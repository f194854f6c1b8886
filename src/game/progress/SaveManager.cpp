/*
 * Holds the progress list in memory and ties it to the save file, the persistent keys and the
 * linked level loader. Awake claims the single instance and loads the list, Start applies the rule
 * that needs the chapter record, and each recorded win goes through ProgressRules before SaveGame
 * writes the list. An unreadable save file found at load blocks SaveGame for the rest of the run.
 */
#include "game/progress/SaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/World.h"
#include "game/core/ManagerInstance.h"
#include "game/core/Style.h"
#include "game/progress/ProgressRules.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"

#include <algorithm>
#include <string>

namespace rivulet::game {

namespace Keys = engine::PersistentKeys;

namespace {

constexpr std::string_view kChapterKey = "chapter";

ManagerInstance<SaveManager> instance;

// Looks the instance up on each call, so Style gets -1, the same as for a key never set, when
// there is no manager.
int StoredQualityLevel() {
    const SaveManager* progress = instance.get();
    return progress ? progress->QualityLevel() : -1;
}

} // namespace

// ---- instance ----

SaveManager* SaveManager::Instance() {
    return instance.get();
}

void SaveManager::Awake() {
    // An instance that fails to claim the place stops here, before it could replace the Style hook
    // or load a list.
    if (!instance.Claim(this)) return;
    Style::storedQualityLevel = &StoredQualityLevel;
    InitChaptersData();
}

void SaveManager::Start() {
    OpenLevelsAddedToFinishedChapters();
}

// Changes memory only; the file keeps its old list until SaveGame runs.
void SaveManager::SetChaptersData(std::optional<ChaptersList> chapters) {
    chaptersData_ = std::move(chapters);
    OpenLevelsAddedToFinishedChapters();
}

void SaveManager::OpenLevelsAddedToFinishedChapters() {
    if (chaptersData_) ProgressRules::OpenLevelsAddedToFinishedChapters(*chaptersData_, links_.levelsCount);
}

void SaveManager::OnDestroy() {
    instance.Release(this);
}

// ---- the progress list ----

const LevelsData* SaveManager::LevelsData() const {
    return GetLevelDataByChapter(CurrentChapterNum());
}

const LevelsData* SaveManager::GetLevelDataByChapter(int chapterNumber) const {
    if (!chaptersData_ || chapterNumber < 0 || static_cast<size_t>(chapterNumber) >= chaptersData_->size())
        return nullptr;
    // Points into the list itself, so the pointer must not be kept across SetChaptersData.
    return &(*chaptersData_)[static_cast<size_t>(chapterNumber)];
}

// ---- persistent keys ----

int SaveManager::CurrentChapterNum() const {
    // Clamped on reading too, as the stored number may not fit the present chapter count: a stored
    // 7 with 5 chapters reads as 4, and the key itself stays 7.
    return ClampChapter(Keys::GetInt(kChapterKey, 0));
}

void SaveManager::SetCurrentChapterNum(int chapter) {
    Keys::SetInt(kChapterKey, ClampChapter(chapter));
}

bool SaveManager::FirstStart() const {
    return Keys::GetInt(Tags::FIRST_START, 1) == 1;
}

void SaveManager::SetFirstStart(bool firstStart) {
    Keys::SetInt(Tags::FIRST_START, firstStart ? 1 : 0);
}

int SaveManager::SessionsCount() const {
    return Keys::GetInt(Tags::SESSIONS_COUNT, 0);
}

void SaveManager::SetSessionsCount(int count) {
    Keys::SetInt(Tags::SESSIONS_COUNT, count);
}

int SaveManager::QualityLevel() const {
    return Keys::GetInt(Tags::QUALITY_LEVEL, -1);
}

void SaveManager::SetQualityLevel(int level) {
    Keys::SetInt(Tags::QUALITY_LEVEL, level);
}

int SaveManager::ClampChapter(int chapter) const {
    // Without the link only negatives are corrected: -3 becomes 0, while 40 stays 40.
    if (!links_.totalChaptersCount) return std::max(chapter, 0);
    return ProgressRules::ClampChapter(chapter, links_.totalChaptersCount());
}

// ---- saving ----

LevelStateEnum SaveManager::GetLevelState(int chapter, int level) const {
    return ProgressRules::GetLevelState(chaptersData_, chapter, level);
}

void SaveManager::SaveCurrentLevel(LevelStateEnum state) {
    // The link is tested before it is called, because calling an empty std::function throws.
    if (links_.isGenerationRoom && links_.isGenerationRoom()) return;
    const int chapter = CurrentChapterNum();
    const int level = links_.levelNumber ? links_.levelNumber() : 0;
    if (!links_.levelsCount) {
        engine::Log::Error("The win of level " + std::to_string(level) + " of chapter " +
                           std::to_string(chapter) + " was not saved: the chapter record is not linked");
        return;
    }
    // A win that is refused returns before SaveGame, so the file is not rewritten for it.
    if (!ProgressRules::RecordWin(chaptersData_, {chapter, level, links_.levelsCount(chapter), state})) {
        engine::Log::Warning("The win of level " + std::to_string(level) + " of chapter " +
                             std::to_string(chapter) + " has no place in the progress and was not recorded");
        return;
    }
    SaveGame();
}

void SaveManager::SaveGame() {
    // InitChaptersData sets this reason and nothing clears it, so the block lasts as long as this
    // instance.
    if (!unreadSave_.empty()) {
        engine::Log::Warning(
            "The progress is kept for this run only: the save file could not be read at start (" +
            unreadSave_ + "), and what it holds must not be overwritten");
        return;
    }
    SaveGameSystem::SaveGame(Saves{chaptersData_}, Tags::SAVE_NAME);
}

// The keys are deleted even when the file could not be, and the result speaks for the file alone.
// As the list stays in memory, a later SaveGame can write it out again.
bool SaveManager::DeleteAllSaves() {
    const bool deleted = SaveGameSystem::DeleteSaveGame(Tags::SAVE_NAME);
    Keys::DeleteAll();
    return deleted;
}

void SaveManager::InitChaptersData() {
    SaveLoad load = SaveGameSystem::Load(Tags::SAVE_NAME);
    // Must come before the return below: an unreadable file brings no saves, and its reason would
    // otherwise be lost and SaveGame not held back.
    if (load.status == SaveLoad::Status::Unreadable) unreadSave_ = load.problem;
    std::optional<Saves>& saves = load.saves;
    if (!saves || !saves->ChaptersData) return;
    chaptersData_ = std::move(saves->ChaptersData);
    PreventMistakenLockedLevels(*chaptersData_);
}

void SaveManager::PreventMistakenLockedLevels(ChaptersList& levels) {
    ProgressRules::PreventMistakenLockedLevels(levels);
}

} // namespace rivulet::game
