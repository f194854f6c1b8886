// Analytics records nothing until the player opts in; then each start records the session
// and the sign-up property, and opting out stops it at once.
#include "support/TestWorld.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/FirebaseAnalyticsInit.h"
#include "game/services/analytics/AnalyticsConsent.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // One start of the game's analytics.
    std::shared_ptr<LocalAnalytics> Start() {
        // debug and service are set before the step, so that the component starts with both in
        // place. The caller gets the same backend to query afterwards.
        auto backend = std::make_shared<LocalAnalytics>();
        auto* init = engine::GameObject::Create("Analytics")->AddComponent<FirebaseAnalyticsInit>();
        init->debug = true;
        init->service = backend;
        world.Step();
        return backend;
    }
    // Gives one string for each recorded line. A file that does not exist yet counts as empty text
    // and gives an empty list.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> lines;
        std::istringstream in(engine::AtomicFile::Read(LocalAnalytics::DefaultFile()).value_or(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    rivulet::testing::TestWorld world;
    engine::LogCapture log;
};

TEST_F(AnalyticsTest, NothingIsRecordedUntilThePlayerOptsIn) {
    const auto backend = Start();
    EXPECT_FALSE(backend->IsCollectionEnabled());
    backend->LogEvent("anything");
    EXPECT_FALSE(std::filesystem::exists(LocalAnalytics::DefaultFile()));
    EXPECT_TRUE(log.Contains("Analytics stays off: the player has not opted in."));
    EXPECT_FALSE(log.Contains("Enabling data collection."));

    // No world step follows this call, so the opt-in has to reach the running backend and write
    // both records before Set returns.
    AnalyticsConsent::Set(true);
    EXPECT_TRUE(backend->IsCollectionEnabled());
    EXPECT_TRUE(log.Contains("Enabling data collection."));
    EXPECT_TRUE(log.Contains("Set user properties."));
    EXPECT_THAT(Recorded(), ElementsAre(HasSubstr(R"("event":"session_start")"),
                                        HasSubstr(R"("user_property":"sign_up_method","value":"Google")")));

    AnalyticsConsent::Set(false);
    backend->LogEvent("after_opting_out");
    // Still the two lines from the opt-in, the session start and the user property: the event
    // logged after opting out added none.
    EXPECT_EQ(Recorded().size(), 2u);
}

TEST_F(AnalyticsTest, TheChoiceIsKeptForTheNextStart) {
    AnalyticsConsent::Set(true);
    // The choice was made before this test had a backend, so the new one can be collecting only
    // because its start picked up the kept choice.
    const auto backend = Start();
    EXPECT_TRUE(backend->IsCollectionEnabled());
    backend->LogEvent("level_end", {{"level", "Level_0_1"}});
    EXPECT_THAT(Recorded().back(), HasSubstr(R"("event":"level_end","params":{"level":"Level_0_1"})"));
}

} // namespace
