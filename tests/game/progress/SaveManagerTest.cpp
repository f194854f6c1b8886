/*
 * Drives a SaveManager through wins, loads, settings and deletion, and compares its list in memory
 * with the save file and the stored integer keys. Make attaches the component to a new object and
 * gives it callbacks that read the fixture's `level` and `designRoom`, so a test sets the scene by
 * assigning those fields. A win takes its place from the stored chapter number and the current
 * level, changes the list and writes the file. Loading may open levels in memory, but the file
 * keeps its bytes until a win is saved.
 */
#include "game/progress/SaveManager.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;
namespace Keys = engine::PersistentKeys;
using L = LevelStateEnum;

LevelsData Chapter(std::vector<L> states) {
    return LevelsData{std::move(states), ""};
}

// Five chapters of three levels; the level being played is `level`.
class SaveManagerTest : public ::testing::Test {
protected:
    // The links are set at once, before a test asks for the list, because loading depends on the
    // chapter and level counts they give. The callbacks capture the fixture, so later changes to
    // its fields are seen. The component belongs to its game object, and the caller does not
    // delete it.
    SaveManager* Make() {
        engine::GameObject* holder = engine::GameObject::Create("Progress");
        SaveManager* manager = holder->AddComponent<SaveManager>();
        manager->SetLinks({[this] { return level; }, [] { return 5; }, [](int) { return 3; },
                           [this] { return designRoom; }});
        return manager;
    }

    // Goes through SaveGameSystem and not the manager, so a win that reached memory but not the
    // disk shows up.
    std::optional<ChaptersList> OnDisk() const {
        std::optional<Saves> saves = SaveGameSystem::LoadGame(Tags::SAVE_NAME);
        return saves ? saves->ChaptersData : std::nullopt;
    }

    testing::TestWorld world;
    int level = 0;
    bool designRoom = false;
};

TEST_F(SaveManagerTest, FirstWinStartsTheListAndWritesTheFile) {
    SaveManager* progress = Make();
    EXPECT_FALSE(progress->ChaptersData().has_value());
    EXPECT_EQ(progress->LevelsData(), nullptr);
    // With no list yet, a win at level 0 creates the first chapter, stores the stars and opens the
    // level after it.
    progress->SaveCurrentLevel(L::TwoStars);
    const ChaptersList expected = {Chapter({L::TwoStars, L::Open})};
    EXPECT_EQ(progress->ChaptersData(), expected);
    EXPECT_EQ(OnDisk(), expected);
    ASSERT_NE(progress->LevelsData(), nullptr);
    EXPECT_EQ(*progress->LevelsData(), expected[0]);
}

TEST_F(SaveManagerTest, WinsRecordTheCurrentChapterAndLevel) {
    SaveManager* progress = Make();
    progress->SetChaptersData(
        ChaptersList{Chapter({L::Passed, L::Passed, L::Passed}), Chapter({L::OneStar, L::Open})});
    // Chapters and levels count from 0, so this is the open second level of the second chapter.
    // The win fills it and appends an open third, which a chapter of three levels has room for.
    progress->SetCurrentChapterNum(1);
    level = 1;
    progress->SaveCurrentLevel(L::ThreeStars);
    const ChaptersList expected = {Chapter({L::Passed, L::Passed, L::Passed}),
                                   Chapter({L::OneStar, L::ThreeStars, L::Open})};
    EXPECT_EQ(progress->ChaptersData(), expected);
    EXPECT_EQ(OnDisk(), expected);
}

TEST_F(SaveManagerTest, LoadingReopensTheFurthestLevelWithoutRewriting) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(
        Saves{ChaptersList{Chapter({L::ThreeStars, L::ThreeStars, L::TwoStars})}}, Tags::SAVE_NAME));
    const auto before = engine::AtomicFile::Read(SaveGameSystem::GetSavePath(Tags::SAVE_NAME));
    SaveManager* progress = Make();
    // Every stored level is won, so nothing would be left open. The last one is shown as Open in
    // place of its two stars, in memory and not in the file.
    EXPECT_EQ(progress->ChaptersData(), (ChaptersList{Chapter({L::ThreeStars, L::ThreeStars, L::Open})}));
    EXPECT_EQ(engine::AtomicFile::Read(SaveGameSystem::GetSavePath(Tags::SAVE_NAME)), before);
}

TEST_F(SaveManagerTest, ASaveFromShorterChaptersOpensTheLevelsAddedSince) {
    // Chapters of three levels here grew to four: the finished first chapter goes on.
    ASSERT_TRUE(SaveGameSystem::SaveGame(
        Saves{ChaptersList{Chapter({L::ThreeStars, L::OneStar, L::Passed}), Chapter({L::TwoStars, L::Open})}},
        Tags::SAVE_NAME));
    const auto before = engine::AtomicFile::Read(SaveGameSystem::GetSavePath(Tags::SAVE_NAME));
    // Built by hand because Make reports three levels per chapter and this test needs four.
    engine::GameObject* holder = engine::GameObject::Create("Progress");
    SaveManager* progress = holder->AddComponent<SaveManager>();
    progress->SetLinks({[] { return 0; }, [] { return 5; }, [](int) { return 4; }, [] { return false; }});
    // Runs a frame as well, so a write made during the update would show in the byte comparison
    // below.
    world.Step();
    // The first chapter has three won levels out of four and gains an open fourth. The second
    // already has an open level and stays as it is.
    EXPECT_EQ(progress->ChaptersData(),
              (ChaptersList{Chapter({L::ThreeStars, L::OneStar, L::Passed, L::Open}),
                            Chapter({L::TwoStars, L::Open})}));
    EXPECT_EQ(engine::AtomicFile::Read(SaveGameSystem::GetSavePath(Tags::SAVE_NAME)), before)
        << "written only with the next win";

    // The new level, the chapter's last, is won like any other; the furthest chapter stays.
    progress->SetCurrentChapterNum(0);
    level = 3;
    // The links are replaced because the first set reported level 0 whatever the field held.
    progress->SetLinks(
        {[this] { return level; }, [] { return 5; }, [](int) { return 4; }, [] { return false; }});
    progress->SaveCurrentLevel(L::ThreeStars);
    EXPECT_EQ(OnDisk(), (ChaptersList{Chapter({L::ThreeStars, L::OneStar, L::Passed, L::ThreeStars}),
                                      Chapter({L::TwoStars, L::Open})}));
}

TEST_F(SaveManagerTest, DesignRoomWinChangesNothing) {
    designRoom = true;
    SaveManager* progress = Make();
    // The callback reports the design room, so the win neither starts a list nor creates a file.
    progress->SaveCurrentLevel(L::ThreeStars);
    EXPECT_FALSE(progress->ChaptersData().has_value());
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));
}

TEST_F(SaveManagerTest, WinWithoutAPlaceInTheListIsNotRecorded) {
    SaveManager* progress = Make();
    const ChaptersList before = {Chapter({L::Passed, L::Open})};
    progress->SetChaptersData(before);
    level = 2; // passed over the lost level 1
    engine::LogCapture log;
    // The list ends at index 1, so a win at index 2 would leave the open level 1 behind it. The
    // win is dropped with a log line. That no file exists afterwards also shows that
    // SetChaptersData does not write.
    progress->SaveCurrentLevel(L::TwoStars);
    EXPECT_EQ(progress->ChaptersData(), before);
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));
    EXPECT_TRUE(log.Contains("has no place in the progress"));
}

TEST_F(SaveManagerTest, UnreadableFileMeansNoProgressAndIsKeptAsideByTheNextWin) {
    const fs::path path = SaveGameSystem::GetSavePath(Tags::SAVE_NAME);
    ASSERT_TRUE(engine::AtomicFile::Write(path, "not a save file"));
    engine::LogCapture log;
    SaveManager* progress = Make();
    EXPECT_FALSE(progress->ChaptersData().has_value());
    EXPECT_TRUE(log.Contains("Could not load the save file"));

    // The first win after the failed load sets the old bytes aside and starts a new list, as if
    // there had been no save.
    progress->SaveCurrentLevel(L::OneStar);
    EXPECT_EQ(OnDisk(), (ChaptersList{Chapter({L::OneStar, L::Open})}));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(world.DataFolder()))
        if (entry.path().filename().string().starts_with("arcway_save.sav.bad-")) {
            ++kept;
            EXPECT_EQ(engine::AtomicFile::Read(entry.path()), "not a save file");
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(SaveManagerTest, ChapterIsHeldInsideTheGame) {
    SaveManager* progress = Make();
    // Each pair is the number stored and the number read. With five chapters the range is 0 to 4,
    // so 7 reads as 4, -3 as 0, and 2 is left alone.
    const std::vector<std::pair<int, int>> stored = {{7, 4}, {-3, 0}, {2, 2}};
    for (const auto& [value, read] : stored) {
        Keys::SetInt("chapter", value);
        EXPECT_EQ(progress->CurrentChapterNum(), read) << value;
    }
    progress->SetCurrentChapterNum(9);
    // Read straight from the key: 9 was already brought down to 4 when stored, which the limit
    // applied on reading could have hidden.
    EXPECT_EQ(Keys::GetInt("chapter", -1), 4);
}

TEST_F(SaveManagerTest, KeysReadTheirDefaults) {
    SaveManager* progress = Make();
    EXPECT_TRUE(progress->FirstStart());
    EXPECT_EQ(progress->SessionsCount(), 0);
    EXPECT_EQ(progress->QualityLevel(), -1);
    EXPECT_EQ(progress->CurrentChapterNum(), 0);
    // The value 1 means a first start. 2 and -1 read as false, so this is not a test for a nonzero
    // number.
    for (const auto& [value, firstStart] :
         std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        Keys::SetInt(Tags::FIRST_START, value);
        EXPECT_EQ(progress->FirstStart(), firstStart) << value;
    }
    progress->SetFirstStart(true);
    EXPECT_EQ(Keys::GetInt(Tags::FIRST_START, -5), 1);
}

TEST_F(SaveManagerTest, DeleteAllSavesClearsFileAndKeysButNotTheList) {
    SaveManager* progress = Make();
    progress->SaveCurrentLevel(L::TwoStars);
    progress->SetSessionsCount(3);
    EXPECT_TRUE(progress->DeleteAllSaves());
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME));
    EXPECT_FALSE(Keys::HasKey(Tags::SESSIONS_COUNT));
    // Deleting removes what is stored, while the running manager still holds the win in its list.
    EXPECT_TRUE(progress->ChaptersData().has_value());
}

TEST_F(SaveManagerTest, SecondInstanceDestroysItsObject) {
    SaveManager* first = Make();
    SaveManager* second = Make();
    // Taken while the object is alive. The reference turns false once the object is destroyed,
    // whereas the raw `second` pointer would simply dangle.
    engine::Ref<engine::GameObject> secondObject(second->gameObject);
    world.Step();
    EXPECT_EQ(SaveManager::Instance(), first);
    EXPECT_FALSE(secondObject);
}

} // namespace
} // namespace rivulet::game
