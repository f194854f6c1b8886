// The configuration store and its two front ends against a small HTTP server on 127.0.0.1:
// where the settings come from (default, cached, remote) with the log line of each, what a
// bad answer leaves alone, the cache, the settings file, throttling, and the second front
// end's log.
#include "support/LocalHttpServer.h"
#include "support/TestWorld.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/FirebaseRemoteControlInit.h"
#include "game/services/RemoteConfig.h"
#include "game/services/config/ConfigStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// The second value is a number in quotes, so this answer also shows that a string holding a whole
// number is accepted. Applied, it gives 90, 300 and 25.
constexpr const char* kGood = R"({"adsDelay": 90, "adsDelayFirstStart": "300", "adFrequency": 25})";

// One start of the game's services on the test's data folder.
class ServicesRun {
public:
    explicit ServicesRun(rivulet::testing::TestWorld& world, float timeout = ConfigStore::kTimeoutSeconds)
        : world_(world) {
        object = engine::GameObject::Create("Services");
        store = object->AddComponent<ConfigStore>();
        // Set before any frame is stepped. The subscription below is made in time as well, because
        // the answer is delivered from the main loop and never from inside AddComponent.
        store->timeoutSeconds = timeout;
        remote = object->AddComponent<RemoteConfig>();
        store->SettingsFetched.Subscribe([this](const ConfigStore::SettingsResponse&) { ++fetched; });
    }
    // Destroys the components at once, so a second run in the same test starts without them. The
    // counter their handler writes to still exists at this point.
    ~ServicesRun() { engine::DestroyImmediate(object); }

    // Steps frames until `done`, giving the HTTP thread real time to answer.
    bool StepUntil(const std::function<bool()>& done, float wallSeconds = 5.0f) {
        // The limit is real time on a steady clock, not game time, because the HTTP thread runs in
        // real time however fast the frames are stepped.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(wallSeconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without a frame being stepped.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitForSettings() {
        return StepUntil([this] { return fetched > 0; });
    }

    engine::GameObject* object = nullptr;
    ConfigStore* store = nullptr;
    RemoteConfig* remote = nullptr;
    int fetched = 0;

private:
    rivulet::testing::TestWorld& world_;
};

// Bundles the three settings so that one comparison covers them and a failure prints them
// together.
struct Applied {
    int64_t adsDelay, adsDelayFirstStart, adFrequency;
    bool operator==(const Applied&) const = default;
};

// These values belong to the class and not to one RemoteConfig object, so they are not tied to a
// single ServicesRun.
Applied Now() {
    return {RemoteConfig::AdsDelay, RemoteConfig::AdsDelayFirstStart, RemoteConfig::AdFrequency};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Applied; without it a failure would not print readable values.
void PrintTo(const Applied& a, std::ostream* out) {
    *out << "{" << a.adsDelay << ", " << a.adsDelayFirstStart << ", " << a.adFrequency << "}";
}

class RemoteConfigTest : public ::testing::Test {
protected:
    // The override is set on the class and would outlive the test that set it, sending the next
    // test's store to a server that is gone.
    ~RemoteConfigTest() override { ConfigStore::SetUrlOverride(""); }

    void WriteSettings(const std::string& json) {
        // A failed ASSERT leaves only this helper; the calling test goes on. The tests write the
        // file before they build a ServicesRun, so the settings are in place when the store
        // starts.
        ASSERT_TRUE(engine::AtomicFile::Write(world.DataFolder() / ConfigStore::kSettingsFileName, json));
    }
    std::filesystem::path CacheFile() const { return world.DataFolder() / ConfigStore::kCacheFileName; }

    rivulet::testing::TestWorld world;
    rivulet::testing::LocalHttpServer server;
    engine::LogCapture log;
};

TEST_F(RemoteConfigTest, AnOfflineInstallRunsOnTheDefaultsAndSendsNothing) {
    ServicesRun run(world);
    EXPECT_EQ(run.fetched, 0) << "the answer comes on the main loop, never inside the call";
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_TRUE(log.Contains("ApplyRemoteSettings"));
    EXPECT_TRUE(log.Contains("No settings loaded this session; using default values."));
    EXPECT_EQ(Now(), (Applied{0, 0, 0}));
    EXPECT_EQ(run.store->origin(), ConfigStore::Origin::Default);
    // The server is running, but no URL points to it, so a single request would mean that the
    // store fetched without being told where.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

TEST_F(RemoteConfigTest, AGoodAnswerIsAppliedAndCachedAndHoldsWhenTheNextStartCannotFetch) {
    server.SetAnswer({200, kGood});
    WriteSettings(R"({"url": ")" + server.Url() + R"("})");
    {
        // The inner block ends the first start and destroys its components, so the second one can
        // know the settings only from the cache file.
        ServicesRun run(world);
        ASSERT_TRUE(run.WaitForSettings());
        EXPECT_TRUE(log.Contains("New settings loaded this session; update values accordingly."));
        EXPECT_EQ(Now(), (Applied{90, 300, 25}));
        EXPECT_TRUE(std::filesystem::exists(CacheFile()));
    }

    // The next start finds the server failing: the last known settings hold.
    server.SetAnswer({500, "oops"});
    // Without this, lines from the first start could satisfy the checks on the second.
    log.Clear();
    ServicesRun run(world);
    // No frame has been stepped since the store was created, so this value can only come from the
    // cache.
    EXPECT_EQ(run.store->DocumentValue("adsDelay"), 90) << "the cache serves before the answer is in";
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_TRUE(
        log.Contains("No settings loaded this session; using cached values from a previous session."));
    EXPECT_TRUE(log.Contains("HTTP 500"));
    EXPECT_EQ(Now(), (Applied{90, 300, 25}));
    // One request for each start; the failed one counts too, so the cache did not keep the second
    // start from asking.
    EXPECT_EQ(server.Requests(), 2);
}

// Each bad answer is logged with its reason, applies nothing and leaves the cache alone;
// frames keep running while the answer is awaited.
TEST_F(RemoteConfigTest, ABadAnswerIsLoggedAndChangesNothing) {
    // Pairs a reply with a piece of the log line it must cause. The range case sends 140 where 0
    // to 100 is allowed, and 1e30 is far above the 9.2e18 a 64-bit integer can hold.
    struct Case {
        const char* name;
        rivulet::testing::LocalHttpServer::Reply answer;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"server error", {500, "{}"}, "HTTP 500"},
        {"malformed JSON", {200, R"({"adsDelay": 5,)"}, "not valid JSON"},
        {"not a whole number", {200, R"({"adsDelay": "soon"})"}, R"(adsDelay: "soon" is not a whole number)"},
        {"out of range", {200, R"({"adFrequency": 140})"}, "adFrequency: 140 is outside 0..100"},
        {"too large to hold", {200, R"({"adsDelay": 1e30})"}, "adsDelay: 1e+30 is not a whole number"},
        {"not an object", {200, "[1, 2]"}, "not a JSON object"},
        // Last: the server answers one connection at a time and is still waiting after it.
        {"timeout", {200, kGood, {}, 2.0f}, "Timeout"},
    };
    // The settings file's own values stand under every failure; a cache of another URL is
    // not used.
    WriteSettings(R"({"url": ")" + server.Url() + R"(", "adsDelay": 7})");
    // This cache is valid but belongs to another URL. Were it used, adsDelay would come out as 1
    // and not as the 7 from the settings file.
    const std::string otherCache =
        R"({"url": "http://127.0.0.1:1/other", "fetchTime": 1, "document": {"adsDelay": 1}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so that one case cannot change what the next one starts
        // from.
        ASSERT_TRUE(engine::AtomicFile::Write(CacheFile(), otherCache));
        server.SetAnswer(c.answer);
        log.Clear();
        // The timeout applies to all cases, but only the last reply, held back for 2 seconds,
        // exceeds its 0.3 seconds.
        ServicesRun run(world, 0.3f);
        const uint64_t framesBefore = world.world.time.frameCount;
        ASSERT_TRUE(run.WaitForSettings());
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(log.Contains("No settings loaded this session; using default values."));
        EXPECT_EQ(Now(), (Applied{7, 0, 0}));
        EXPECT_EQ(engine::AtomicFile::Read(CacheFile()), otherCache);
        // Asks for at least two frames between the start and the answer, which shows that waiting
        // for the server does not block the main loop.
        EXPECT_GT(world.world.time.frameCount, framesBefore + 1);
    }
}

TEST_F(RemoteConfigTest, TheCommandLineUrlBeatsTheSettingsFileAndBothSpellingsOfTheFrequencyRead) {
    // If this URL won over the override, the fetch would not reach the test server and the 60 it
    // sends could not arrive.
    WriteSettings(R"({"url": "http://127.0.0.1:1/never"})");
    ConfigStore::SetUrlOverride(server.Url("/other.json"));
    server.SetAnswer({200, R"({"ad_frequency": 60})"});
    ServicesRun run(world);
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_EQ(run.store->url(), server.Url("/other.json"));
    EXPECT_EQ(RemoteConfig::AdFrequency, 60);
}

TEST_F(RemoteConfigTest, ADamagedSettingsFileIsReportedAndLeftAsItIs) {
    // The JSON itself is well formed and only the scheme of the URL is refused. The whole file is
    // then dropped, so the 3 beside it does not count and adsDelay stays 0.
    const std::string damaged = R"({"url": "ftp://example.invalid/config", "adsDelay": 3})";
    WriteSettings(damaged);
    ServicesRun run(world);
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_TRUE(
        log.Contains("config.json: url: \"ftp://example.invalid/config\" is not an http, https or file URL"));
    EXPECT_EQ(run.store->url(), "");
    EXPECT_EQ(Now(), (Applied{0, 0, 0})) << "nothing of a refused file is used";
    EXPECT_EQ(engine::AtomicFile::Read(world.DataFolder() / ConfigStore::kSettingsFileName), damaged);
}

TEST_F(RemoteConfigTest, ADamagedCacheIsSetAsideAndTheDefaultsServe) {
    // The fetch has to fail here: a good answer would write a new cache file, and the check that
    // the damaged one is gone could not hold.
    server.SetAnswer({500, ""});
    WriteSettings(R"({"url": ")" + server.Url() + R"("})");
    ASSERT_TRUE(engine::AtomicFile::Write(CacheFile(), "{ not json"));
    ServicesRun run(world);
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_TRUE(log.Contains("The cached configuration is damaged and was set aside"));
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_EQ(run.store->origin(), ConfigStore::Origin::Default);
}

class SecondFrontEndTest : public RemoteConfigTest {
protected:
    FirebaseRemoteControlInit* AddFrontEnd(ServicesRun& run) {
        auto* frontEnd = run.object->AddComponent<FirebaseRemoteControlInit>();
        frontEnd->debug = true;
        // The counter belongs to the fixture, while the front end lives on the run, a local of the
        // test. The run is destroyed first, so the handler cannot outlast what it counts in.
        frontEnd->FetchCompleteSuccess.Subscribe([this] { ++succeeded; });
        return frontEnd;
    }
    int succeeded = 0;
};

TEST_F(SecondFrontEndTest, SharesTheFetchOfTheStoreAndLogsTheOutcome) {
    server.SetAnswer({200, kGood});
    ConfigStore::SetUrlOverride(server.Url());
    ServicesRun run(world);
    FirebaseRemoteControlInit* frontEnd = AddFrontEnd(run);
    ASSERT_TRUE(run.StepUntil([&] { return succeeded > 0; }));
    EXPECT_EQ(frontEnd->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    // The expected text is formatted from the store's own fetch time, so the check holds in any
    // time zone and shows that both report the same fetch.
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time " +
                             FirebaseRemoteControlInit::FormatTime(run.store->lastFetch().fetchTime) + ")."));
    EXPECT_EQ(server.Requests(), 1) << "this session's answer serves the second front end";
    // The answer spells this key adFrequency, so the lookup has to accept either spelling.
    EXPECT_EQ(run.store->Value("ad_frequency"), 25);
    EXPECT_EQ(run.store->Value("adsDelay"), 90);
}

TEST_F(SecondFrontEndTest, ThrottlingIsLoggedWithItsEndAndHoldsFetchesOff) {
    server.SetAnswer({429, "", {"Retry-After: 120"}});
    ConfigStore::SetUrlOverride(server.Url());
    ServicesRun run(world);
    // Set before the first frame, so the throttling is measured from a fixed time: 1'700'000'000
    // plus the 120 seconds of Retry-After gives the 1'700'000'120 expected below.
    run.store->clock = [] { return int64_t{1'700'000'000}; };
    AddFrontEnd(run);
    ASSERT_TRUE(run.StepUntil([&] { return log.Contains("Fetch throttled until"); }));
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(
        log.Contains("Fetch throttled until " + FirebaseRemoteControlInit::FormatTime(1'700'000'120)));
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(run.store->Value("ad_frequency"), 50) << "the in-app default: nothing was activated";
    EXPECT_EQ(RemoteConfig::AdFrequency, 0) << "in-app defaults are not the game's settings";

    // The clock stands still, so this call falls within the 120 seconds and must send no second
    // request.
    run.store->FetchSettings();
    ASSERT_TRUE(run.WaitForSettings());
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(SecondFrontEndTest, WithoutAStoreItSaysWhatIsMissing) {
    auto* frontEnd = engine::GameObject::Create("Alone")->AddComponent<FirebaseRemoteControlInit>();
    // Steps just past the start delay, because the front end looks for its store only after that.
    world.StepSeconds(FirebaseRemoteControlInit::kStartDelay + 0.1f);
    EXPECT_EQ(frontEnd->dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
}

} // namespace
