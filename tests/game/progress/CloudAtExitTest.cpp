// A win uploaded and the game quit at once, before another frame: the upload's open is
// answered on the main loop, so without the wait at exit the commit never happened and the
// cloud copy lagged the save by that win.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/SaveManager.h"
#include "game/services/saved_games/FolderSavedGames.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

namespace rivulet::game {
namespace {

using L = LevelStateEnum;

// The cloud's content as another device would read it, through a service of its own.
std::string CloudContent(const std::filesystem::path& dataFolder) {
    std::mutex mutex;
    std::deque<std::function<void()>> delivered;
    FolderSavedGames reader({dataFolder / "saved_games", dataFolder / "reader_seen", "reader",
                             [&](std::function<void()> callback) {
                                 std::lock_guard lock(mutex);
                                 delivered.push_back(std::move(callback));
                             }});
    std::string content;
    bool done = false;
    reader.Authenticate([&](bool) {
        reader.OpenWithManualConflictResolution(std::string(PlayGamesScript::SAVE_NAME), nullptr,
                                                [&](SavedGameStatus, const SavedGameMetadata& game) {
                                                    reader.ReadBinaryData(
                                                        game, [&](SavedGameStatus, const std::string& data) {
                                                            content = data;
                                                            done = true;
                                                        });
                                                });
    });
    for (int wait = 0; wait < 2000 && !done; ++wait) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex);
            if (!delivered.empty()) {
                next = std::move(delivered.front());
                delivered.pop_front();
            }
        }
        if (next)
            next();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return content;
}

TEST(CloudAtExit, TheCloudCopyEqualsTheLocalSaveAfterAQuit) {
    testing::TestWorld install;
    engine::GameObject* holder = engine::GameObject::Create("Start-up");
    SaveManager* progress = holder->AddComponent<SaveManager>();
    progress->SetLinks({[] { return 0; }, [] { return 2; }, [](int) { return 3; }, [] { return false; }});
    PlayGamesScript* cloud = holder->AddComponent<PlayGamesScript>();
    install.StepSeconds(PlayGamesScript::kStartDelay + 0.1f);
    // The service answers from its own thread, in wall time.
    for (int wait = 0; wait < 2000 && !(cloud->Service()->IsAuthenticated() && cloud->PendingRequests() == 0);
         ++wait) {
        install.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(cloud->Service()->IsAuthenticated());
    ASSERT_EQ(cloud->PendingRequests(), 0);

    progress->SaveCurrentLevel(L::TwoStars);
    cloud->SaveDataToCloud();
    const std::string local = JsonHelper::ToJson(*progress->ChaptersData());
    EXPECT_NE(CloudContent(install.DataFolder()), local) << "the upload waits for the main loop";

    // The player quits: no frame follows, only the wait at exit.
    EXPECT_TRUE(cloud->FlushBeforeExit(std::chrono::seconds(3)));
    EXPECT_EQ(cloud->PendingRequests(), 0);
    EXPECT_EQ(CloudContent(install.DataFolder()), local);
}

} // namespace
} // namespace rivulet::game
