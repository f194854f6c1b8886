#pragma once
// The player's progress for the whole run: the progress list, the persistent keys beside
// it (current chapter, first start, session count, quality level) and the rule by which a
// won level raises the progress and writes the save file.
//
// One instance lives in the start-up scene; a second one destroys its own object. The
// list is loaded from the save file when the instance is created and written on every win
// and by SaveGame(); never on exit. A save file the system would not let us read at start
// (permissions, I/O) is never written over in that run: wins are kept in memory, with a
// log line saying why. The keys are written at once by their setters.
//
// Sections: instance, the progress list, persistent keys, saving, links.

#include "engine/core/Behaviour.h"
#include "game/progress/LevelsData.h"
#include "game/progress/Saves.h"

#include <functional>
#include <optional>
#include <string>

namespace rivulet::game {

class SaveManager : public engine::Behaviour {
public:
    // ---- instance ----
    // Null until one is created and after it is destroyed.
    static SaveManager* Instance();

    // ---- the progress list ----
    // Absent while there is no progress (only level 0 of chapter 0 can be played then).
    const std::optional<ChaptersList>& ChaptersData() const { return chaptersData_; }
    // Replaces the whole list; the cloud merge adopts a list that reaches further.
    // Replaces the list (a cloud merge); chapters grown since they were finished open their
    // first new level (ProgressRules::OpenLevelsAddedToFinishedChapters).
    void SetChaptersData(std::optional<ChaptersList> chapters);
    // The entry of the current chapter; null when there is no list or it has no such entry.
    const game::LevelsData* LevelsData() const;
    // The entry of `chapterNumber`; null when the list is absent or shorter.
    const game::LevelsData* GetLevelDataByChapter(int chapterNumber) const;
    // The state the list gives the level (ProgressRules::GetLevelState): Locked when it has
    // no place in the list, so that a win there could not be recorded.
    LevelStateEnum GetLevelState(int chapter, int level) const;

    // ---- persistent keys ----
    // "chapter", held to 0 .. TotalChaptersCount - 1 on reading and on writing.
    int CurrentChapterNum() const;
    void SetCurrentChapterNum(int chapter);
    // "First Start": true while the stored value is 1 (or absent).
    bool FirstStart() const;
    void SetFirstStart(bool firstStart);
    // "Session count", 0 when absent.
    int SessionsCount() const;
    void SetSessionsCount(int count);
    // "QualityLevel", -1 (not chosen yet) when absent.
    int QualityLevel() const;
    void SetQualityLevel(int level);

    // ---- saving ----
    // Records a win of the current level (LevelLoader's level in the current chapter) with
    // the state the rules computed, opens the next level or chapter, and writes the file;
    // a write failure leaves the win in memory. Does nothing in the level design room. A win
    // that has no place in the list (a level reached by passing over a lost one) is logged
    // and not recorded.
    void SaveCurrentLevel(LevelStateEnum state);
    // Writes the list as it is.
    void SaveGame();
    // Deletes the save file, then every persistent key; the list in memory stays. Returns
    // whether the file is gone.
    bool DeleteAllSaves();

    // ---- links ----
    // What the progress needs from the level loader, the chapter record and the session
    // controller, set by whoever builds the start-up scene. Unset links read as: level 0,
    // chapter count unknown (only the lower bound holds), chapter record unknown (a win
    // cannot be placed and is not recorded), not in the design room.
    struct Links {
        std::function<int()> levelNumber;            // LevelLoader's LevelNumber
        std::function<int()> totalChaptersCount;     // LevelLoader's TotalChaptersCount
        std::function<int(int chapter)> levelsCount; // the chapter record's levelsCount
        std::function<bool()> isGenerationRoom;      // GameManager's IsGenerationRoom
    };
    void SetLinks(Links links) { links_ = std::move(links); }

protected:
    void Awake() override;
    // The chapter record is known by now: levels added to finished chapters open.
    void Start() override;
    void OnDestroy() override;

private:
    void InitChaptersData();
    static void PreventMistakenLockedLevels(ChaptersList& levels);
    void OpenLevelsAddedToFinishedChapters();
    int ClampChapter(int chapter) const;

    std::optional<ChaptersList> chaptersData_;
    // Why the save file could not be read at start (permissions, I/O); while set, this run
    // writes no progress over it.
    std::string unreadSave_;
    Links links_;
};

} // namespace rivulet::game
