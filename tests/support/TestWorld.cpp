#include "support/TestWorld.h"

#include "engine/core/CalendarDate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/UrlOpener.h"

#include <atomic>
#include <cmath>
#include <system_error>
#include <unistd.h>

namespace rivulet::testing {
namespace {

std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("rivulet-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return folder;
}

} // namespace

TestWorld::TestWorld(float frameTime)
    : frameTime_(frameTime), dataFolder_(FreshFolder()), previousDataFolder_(engine::DataFolder::Path()) {
    engine::DataFolder::Set(dataFolder_);
    engine::PersistentKeys::Reload();
    // No test opens a browser: links go to a recorder that a test may read.
    engine::UrlOpener::Install(std::make_shared<engine::RecordingUrlOpener>());
    // An ordinary summer's day, whatever the calendar says: a test that wants a season sets
    // its own day.
    engine::LocalDate::SetToday(kOrdinaryDay);
}

TestWorld::~TestWorld() {
    std::error_code error;
    std::filesystem::remove_all(dataFolder_, error);
    engine::DataFolder::Set(previousDataFolder_);
    engine::PersistentKeys::Reload();
    engine::LocalDate::SetToday(std::nullopt);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world.Step(frameTime_);
}

void TestWorld::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f)));
}

bool TestWorld::RunUntil(const std::function<bool()>& done, int maxFrames) {
    return world.RunUntil(done, maxFrames, frameTime_);
}

engine::Scene* TestWorld::LoadScene(const std::string& name) {
    return world.scenes.LoadNow(name);
}

} // namespace rivulet::testing
