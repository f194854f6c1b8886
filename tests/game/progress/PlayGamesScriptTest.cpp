/*
 * Runs the cloud save component against a service double that records each call as text and holds
 * its answers until DeliverAll. A test sets the local progress and the stored cloud data, asks for
 * a load or a save, delivers the answers, and then looks at the calls, the local progress and the
 * events. Delivery also carries the follow-up requests, so one DeliverAll takes a download from
 * open through read to merge and any commit. Apart from the first test, which waits for the
 * sign-in, tests set the authenticated flag directly.
 */
#include "game/progress/PlayGamesScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/services/saved_games/RecordingSavedGames.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using L = LevelStateEnum;

LevelsData Chapter(std::vector<L> states) {
    return LevelsData{std::move(states), ""};
}

class PlayGamesScriptTest : public ::testing::Test {
protected:
    // The double is put in before the world takes a step, so the sign-in that follows the start
    // already goes to it.
    PlayGamesScriptTest() {
        engine::GameObject* holder = engine::GameObject::Create("Start-up");
        progress = holder->AddComponent<SaveManager>();
        cloud = holder->AddComponent<PlayGamesScript>();
        cloud->SetService(service);
        cloud->DebugMessageEvent.Subscribe([this](const std::string& line) { messages.push_back(line); });
        cloud->DataSavedLocalEvent.Subscribe([this] { ++adopted; });
    }

    // Commit entries hold the slot, the version and the full data, as in "Commit GPGS v1: {...}",
    // so comparing them checks what was uploaded as well as how often.
    std::vector<std::string> Commits() const {
        std::vector<std::string> commits;
        for (const std::string& call : service->calls)
            if (call.starts_with("Commit")) commits.push_back(call);
        return commits;
    }

    testing::TestWorld world;
    std::shared_ptr<RecordingSavedGames> service = std::make_shared<RecordingSavedGames>();
    // Both point to components of the holder object; the fixture does not own them.
    SaveManager* progress = nullptr;
    PlayGamesScript* cloud = nullptr;
    std::vector<std::string> messages;
    // Counts DataSavedLocalEvent, which is raised when cloud progress replaces the local progress.
    int adopted = 0;
};

TEST_F(PlayGamesScriptTest, SignsInFiveSecondsAfterStartThenDownloads) {
    EXPECT_EQ(PlayGamesScript::Instance(), cloud);
    // 4.9 seconds is short of the delay and a further 0.2 makes 5.1, so the outcome does not hang
    // on a step landing exactly on five seconds.
    world.StepSeconds(4.9f);
    EXPECT_TRUE(service->calls.empty());
    world.StepSeconds(0.2f);
    EXPECT_THAT(service->calls, ElementsAre("Activate", "Authenticate"));
    service->DeliverAll();
    EXPECT_THAT(service->calls, ElementsAre("Activate", "Authenticate", "Open GPGS", "Read GPGS v1"));
    EXPECT_THAT(messages, ElementsAre("Success False", "LoadGame", "SavedGameDataRead:Success",
                                      "savedData.Length =0 cloud string:", "string to game data",
                                      "cloudData is empty and progress is null"));
    EXPECT_TRUE(Commits().empty()) << "nothing on either side: nothing to do";
}

// There is no field for adoption: the test derives it from localAfter differing from local.
struct MergeCase {
    const char* what;
    std::optional<ChaptersList> local;
    std::string cloudData;
    std::optional<ChaptersList> localAfter;
    bool uploads;
};

// Reach is how far the list goes, not how many stars it holds. Three levels in chapter 0 beat two,
// and a second chapter goes further still. In the equal case the cloud has three stars on both
// levels won and the local side has fewer, yet the local list stays and nothing is uploaded. The
// side that is further is taken whole; states are not mixed.
TEST_F(PlayGamesScriptTest, DownloadMergesByReach) {
    const ChaptersList farCloud = {Chapter({L::ThreeStars, L::ThreeStars, L::ThreeStars}),
                                   Chapter({L::Open})};
    const ChaptersList furtherLocal = {Chapter({L::OneStar, L::TwoStars, L::Open})};
    const ChaptersList sameReachLocal = {Chapter({L::OneStar, L::Passed, L::Open})};
    const std::vector<MergeCase> cases = {
        {"no cloud save, local progress", furtherLocal, "", furtherLocal, true},
        {"cloud further", ChaptersList{Chapter({L::OneStar, L::Open})}, JsonHelper::ToJson(farCloud),
         farCloud, false},
        {"local further", furtherLocal, JsonHelper::ToJson({Chapter({L::ThreeStars, L::Open})}), furtherLocal,
         true},
        {"equal reach", sameReachLocal,
         JsonHelper::ToJson({Chapter({L::ThreeStars, L::ThreeStars, L::Open})}), sameReachLocal, false},
        {"no local progress", std::nullopt, JsonHelper::ToJson(farCloud), farCloud, false},
    };
    service->authenticated = true;
    for (const MergeCase& test : cases) {
        // Clears what the case before left behind. The save file must go so that the later check
        // reads only what this case wrote, and the version returns to 1 because the expected
        // commit text names v1.
        SaveGameSystem::DeleteSaveGame(Tags::SAVE_NAME);
        service->calls.clear();
        service->stored.version = 1;
        adopted = 0;
        progress->SetChaptersData(test.local);
        service->storedData = test.cloudData;
        cloud->LoadData();
        service->DeliverAll();
        EXPECT_EQ(progress->ChaptersData(), test.localAfter) << test.what;
        const bool adoptedCloud = test.localAfter != test.local;
        EXPECT_EQ(adopted, adoptedCloud ? 1 : 0) << test.what;
        if (adoptedCloud) {
            // Adopted progress must be on disk too, not only in the SaveManager.
            EXPECT_EQ(SaveGameSystem::LoadGame(Tags::SAVE_NAME)->ChaptersData, test.localAfter) << test.what;
        }
        if (test.uploads) {
            EXPECT_THAT(Commits(), ElementsAre("Commit GPGS v1: " + JsonHelper::ToJson(*test.local)))
                << test.what;
        } else {
            EXPECT_TRUE(Commits().empty()) << test.what;
        }
    }
}

TEST_F(PlayGamesScriptTest, NothingHappensWhileNotSignedIn) {
    // Local progress is present, so the missing sign-in is the only thing that keeps the upload
    // from starting.
    progress->SetChaptersData(ChaptersList{Chapter({L::Passed, L::Open})});
    cloud->SaveDataToCloud();
    cloud->LoadData();
    EXPECT_TRUE(service->calls.empty());
    EXPECT_TRUE(messages.empty());
}

// An upload asked for while a download's open is pending turns that open into an upload.
TEST_F(PlayGamesScriptTest, LatestRequestDecidesWhatPendingOpensDo) {
    service->authenticated = true;
    progress->SetChaptersData(ChaptersList{Chapter({L::Passed, L::Open})});
    cloud->LoadData();
    cloud->SaveDataToCloud();
    service->DeliverAll();
    // What an open leads to is decided when it completes, not when it was asked for. By then the
    // latest request is an upload, so both opens end in a commit and neither in a read.
    EXPECT_EQ(Commits().size(), 2u);
    for (const std::string& call : service->calls)
        EXPECT_FALSE(call.starts_with("Read")) << call;
}

TEST_F(PlayGamesScriptTest, CloudContentThatIsNotProgressIsNeverMerged) {
    service->authenticated = true;
    const ChaptersList local = {Chapter({L::Passed, L::Open})};
    // In order: a number that is no state, an empty list, text that is not JSON, and raw non-ASCII
    // bytes where a state should be.
    const std::vector<std::string> notProgress = {R"({"Items":[{"LevelsState":[9]}]})", R"({"Items":[]})",
                                                  "garbage", "{\"Items\":[{\"LevelsState\":[\xC3\xA9]}]}"};
    for (const std::string& bad : notProgress) {
        service->calls.clear();
        progress->SetChaptersData(local);
        service->storedData = bad;
        // A new capture for each text, so the message has to come from this load.
        engine::LogCapture log;
        cloud->LoadData();
        service->DeliverAll();
        EXPECT_EQ(progress->ChaptersData(), local) << bad;
        // Unreadable data must not be treated like an empty cloud save: that would upload the
        // local progress over it, as in the "no cloud save" merge case.
        EXPECT_TRUE(Commits().empty()) << bad;
        EXPECT_TRUE(log.Contains("Cloud progress ignored")) << bad;
    }
    EXPECT_EQ(adopted, 0);
}

// The fixture starts with no progress. Only commits are ruled out here; the service may still be
// asked to open the save.
TEST_F(PlayGamesScriptTest, NoLocalProgressIsNeverUploaded) {
    service->authenticated = true;
    cloud->SaveDataToCloud();
    service->DeliverAll();
    EXPECT_TRUE(Commits().empty());
}

// The chapter count decides, not the metadata version: with 2 against 3 chapters, version 3 is
// kept over version 4. A tie keeps the original, and a side that is missing or unreadable loses to
// one that can be read.
TEST_F(PlayGamesScriptTest, ConflictKeepsTheVersionWithMoreChapters) {
    service->authenticated = true;
    const SavedGameMetadata original{"GPGS", 4, 0, "phone"};
    const SavedGameMetadata unmerged{"GPGS", 3, 0, "tablet"};
    const auto chapters = [](int count) {
        return JsonHelper::ToJson(ChaptersList(count, Chapter({L::Open})));
    };
    const std::vector<std::tuple<std::optional<std::string>, std::optional<std::string>, SavedGameMetadata>>
        cases = {
            {chapters(2), chapters(3), unmerged},
            {chapters(2), chapters(2), original},
            {chapters(3), std::string("{broken"), original},
            {std::string("{broken"), chapters(1), unmerged},
            {std::nullopt, chapters(1), unmerged},
        };
    for (const auto& [originalData, unmergedData, kept] : cases) {
        service->nextConflict = RecordingSavedGames::Conflict{original, originalData, unmerged, unmergedData};
        cloud->LoadData();
        service->DeliverAll();
        EXPECT_EQ(service->chosen, kept)
            << originalData.value_or("(none)") << " / " << unmergedData.value_or("(none)");
    }
    // Comes from the first case, 2 chapters against 3; the other cases add messages of their own,
    // hence the search.
    EXPECT_THAT(messages, ::testing::Contains("orig:2 unmerge:3"));
}

} // namespace
} // namespace rivulet::game
