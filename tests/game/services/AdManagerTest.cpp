// The advertising rules over a recording service: when an interstitial may show (the last
// level of a chapter, the delays on a first and a later launch, the first level end only
// asking for one), which identifier set serves by AdFrequency, the consent flag by region,
// the banner behind the dialog, the closed relay on the main loop only with the focus, and
// every way a shown (or unshowable) interstitial ends in AdClosedEvent.
#include "support/TestWorld.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ads/RecordingAds.h"
#include "game/services/config/ConfigStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Set 0 carries the names ending in -1 and set 1 those ending in -2, so a recorded call shows by
// its text which set it came from.
AdUnits TestUnits() {
    AdUnits units;
    units.sets = {{{"app-1", "interstitial-1", "banner-1"}, {"app-2", "interstitial-2", "banner-2"}}};
    units.testDevices = {"device-a", "device-b"};
    return units;
}

// Wires a manager to a recording service and to plain fields that stand for the game's answers. A
// test sets those fields, the clock or the settings, drives the manager's handlers, then reads the
// recorded calls and the count of closed events.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() {
        // These settings are static and outlive a test, so they are zeroed both before the manager
        // is made and in the destructor.
        RemoteConfig::AdsDelay = RemoteConfig::AdsDelayFirstStart = RemoteConfig::AdFrequency = 0;
        // Service, units and links are all handed over before EndConstruction, so the manager is
        // fully wired once construction ends.
        world.world.BeginConstruction();
        ads = engine::GameObject::Create("Advertising")->AddComponent<AdManager>();
        ads->service = service;
        ads->units = TestUnits();
        // The links read the fixture's fields at the moment they are called, so changing a field
        // later in a test changes the manager's next answer.
        ads->SetLinks({[this] { return lastLevel; }, [this] { return firstStart; },
                       [this] { return shouldLoadNextLevel; }});
        world.world.EndConstruction();
        ads->AdClosedEvent.Subscribe([this] { ++closedEvents; });
    }
    ~AdManagerTest() override {
        // Focus is application-wide state; a test that takes it away must not leave later tests
        // without it.
        engine::Application::SetFocused(true);
        RemoteConfig::AdsDelay = RemoteConfig::AdsDelayFirstStart = RemoteConfig::AdFrequency = 0;
    }

    // Sets the clock directly without running a frame, so nothing that waits on frames moves on.
    void At(double seconds) { world.world.time.unscaledTime = seconds; }
    // A level end, then the service's answer to what it asked for.
    bool GameOver() {
        // The order matters: willShowAd is read before the loads are delivered, so an interstitial
        // requested by this level end can count only from the next one.
        ads->OnGameOver();
        const bool will = ads->willShowAd();
        service->DeliverLoads();
        return will;
    }
    std::vector<std::string>& Calls() { return service->state->calls; }

    rivulet::testing::TestWorld world;
    std::shared_ptr<RecordingAds> service = std::make_shared<RecordingAds>();
    AdManager* ads = nullptr;
    bool lastLevel = false;
    bool firstStart = false;
    bool shouldLoadNextLevel = false;
    int closedEvents = 0;
};

TEST_F(AdManagerTest, BeforeTheSettingsTheDefaultPairServesWithNoDelay) {
    // The default pair is mixed: the interstitial comes from the second set and the banner from
    // the first. After SetAdIds both come from one set.
    EXPECT_EQ(ads->adUnitIdInterstitial, "interstitial-2");
    EXPECT_EQ(ads->adUnitIdBanner, "banner-1");
    EXPECT_EQ(ads->adsDelay, 0);
    At(1.0);
    EXPECT_FALSE(GameOver()) << "the first level end only asks for an interstitial";
    EXPECT_TRUE(GameOver()) << "the next one shows it";
    EXPECT_THAT(Calls(), Contains("Interstitial interstitial-2 npa=0"));
    EXPECT_THAT(Calls(), ::testing::Not(Contains(::testing::StartsWith("Initialize"))));
}

TEST_F(AdManagerTest, AnInterstitialWaitsForTheLaunchsDelayAndNeverFollowsAChaptersLastLevel) {
    struct Case {
        bool firstStart;
        double at;
        bool shows;
    };
    ads->adsDelay = 60;
    ads->adsDelayFirstStart = 300;
    // The delay has to be exceeded, not just reached: with 60, a level end at 60.0 shows nothing
    // and one at 61.0 does. At 61.0 a first start still waits, because its own delay is 300.
    for (const Case c : {Case{false, 30.0, false}, Case{false, 60.0, false}, Case{false, 61.0, true},
                         Case{true, 61.0, false}, Case{true, 299.0, false}, Case{true, 301.0, true}}) {
        firstStart = c.firstStart;
        At(c.at);
        // Drops what the previous case left loaded; otherwise the first level end of this case
        // could already show it.
        ads->interstitial.reset();
        const bool first = GameOver();
        const bool second = GameOver();
        EXPECT_FALSE(first) << "first start " << c.firstStart << " at " << c.at;
        EXPECT_EQ(second, c.shows) << "first start " << c.firstStart << " at " << c.at;
    }

    firstStart = false;
    At(1000.0);
    // Nothing was reset after the last case, so its interstitial is still held and a single level
    // end is enough here.
    ASSERT_TRUE(GameOver());
    lastLevel = true;
    // Marks the end of the log so far. Counting from here shows that a held interstitial is not
    // requested a second time.
    const size_t calls = Calls().size();
    EXPECT_FALSE(GameOver()) << "a loaded interstitial waits past a chapter's last level";
    EXPECT_EQ(std::count(Calls().begin() + static_cast<long>(calls), Calls().end(),
                         "Interstitial interstitial-2 npa=0"),
              0);
}

TEST_F(AdManagerTest, AdFrequencyIsThePercentageOfLaunchesServedByTheSecondSet) {
    struct Case {
        int64_t frequency;
        int lowest, highest; // launches of 1000 served by the second set
    };
    // At 50 the expected count is 500 with a standard deviation of about 16, so a band of 70
    // either side leaves over four deviations for chance. 0 and 100 allow no spread at all.
    for (const Case c : {Case{0, 0, 0}, Case{100, 1000, 1000}, Case{50, 430, 570}}) {
        RemoteConfig::AdFrequency = c.frequency;
        int second = 0;
        for (int launch = 0; launch < 1000; ++launch) {
            ads->SetAdIds();
            // The set is 0 or 1, so adding it up counts the launches served by the second set.
            second += *ads->servingSet;
            EXPECT_EQ(ads->adUnitIdInterstitial, *ads->servingSet == 0 ? "interstitial-1" : "interstitial-2");
            EXPECT_EQ(ads->adUnitIdBanner, *ads->servingSet == 0 ? "banner-1" : "banner-2");
        }
        EXPECT_GE(second, c.lowest) << "AdFrequency " << c.frequency;
        EXPECT_LE(second, c.highest) << "AdFrequency " << c.frequency;
    }
    // The last draw was made at 50 percent and may be either set, so the expected application is
    // looked up from servingSet.
    EXPECT_EQ(Calls().back(),
              "Initialize " + ads->units.sets[static_cast<size_t>(*ads->servingSet)].applicationId);
}

TEST_F(AdManagerTest, SixSecondsAfterEachFetchTheSetIsDrawnABannerWaitsHiddenAndTheDelaysApply) {
    RemoteConfig::AdsDelay = 45;
    RemoteConfig::AdsDelayFirstStart = 120;
    RemoteConfig::AdFrequency = 100;
    ads->OnFetchCompleteSuccess({});
    // Stops 0.1 seconds short of the delay, and the second step of 0.2 ends 0.1 past it, so the
    // two together pin down the moment the settings apply.
    world.StepSeconds(AdManager::kRemoteSetUpDelay - 0.1f);
    EXPECT_FALSE(ads->servingSet);
    EXPECT_EQ(ads->adsDelay, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(ads->servingSet, 1);
    EXPECT_EQ(ads->adsDelay, 45);
    EXPECT_EQ(ads->adsDelayFirstStart, 120);
    // Matches the whole log in order: the service is initialized before the banner is requested,
    // the banner is then hidden, and no interstitial is asked for.
    EXPECT_THAT(Calls(), ElementsAre("Initialize app-2", "Banner banner-2 npa=0", "Hide banner"));
}

TEST_F(AdManagerTest, RequestsCarryTheKeywordsTheTestDevicesAndTheConsentFlagByRegion) {
    struct Case {
        const char* region;
        const char* npa;
    };
    // Greece and the United Kingdom each appear under two codes, and both must count. Lower-case
    // "de" gives 0, so the comparison is case-sensitive, and an empty region gives 0 as well.
    for (const Case c : {Case{"DE", "1"}, Case{"US", "0"}, Case{"EL", "1"}, Case{"UK", "1"}, Case{"GR", "1"},
                         Case{"GB", "1"}, Case{"LI", "1"}, Case{"de", "0"}, Case{"", "0"}}) {
        service->state->region = c.region;
        EXPECT_EQ(ads->GetNPAValue(), c.npa) << "region \"" << c.region << "\"";
    }
    const AdRequest request = ads->BuildRequest();
    EXPECT_THAT(request.keywords, ElementsAre("game", "games", "puzzle", "casual"));
    EXPECT_THAT(request.testDevices, ElementsAre("device-a", "device-b"));
    EXPECT_EQ(request.extras.size(), 1u);
}

TEST_F(AdManagerTest, TheBannerShowsBehindTheDialogUnlessTheNextLevelFollowsAtOnce) {
    shouldLoadNextLevel = true;
    // The banner is requested although it stays hidden, so the next level end can show it.
    ads->OnGameOver();
    EXPECT_FALSE(service->state->bannerShown) << "the first run's levels follow one another";
    EXPECT_THAT(Calls(), Contains("Banner banner-1 npa=0")) << "requested when there was none";
    shouldLoadNextLevel = false;
    ads->OnGameOver();
    EXPECT_TRUE(service->state->bannerShown);
    ads->OnGameStart();
    EXPECT_FALSE(service->state->bannerShown);
    // Shows the banner again first, so that the menu's own hiding is what the last check sees.
    ads->OnGameOver();
    ads->OnMenu();
    EXPECT_FALSE(service->state->bannerShown);
}

TEST_F(AdManagerTest, ABannerThatFailsIsLoggedAndPlayGoesOn) {
    engine::LogCapture log;
    // The exception must be caught inside OnGameOver, as it would otherwise fail the test here.
    // The log has to carry both the general message and the exception's own text.
    service->state->bannerThrows = true;
    ads->OnGameOver();
    EXPECT_TRUE(log.Contains("Ads banner crashed"));
    EXPECT_TRUE(log.Contains("the banner has no view"));
}

TEST_F(AdManagerTest, TheClosedReportIsRelayedOnceOnTheMainLoopAndOnlyWithTheFocus) {
    std::thread elsewhere([this] {
        ads->HandleAdClosed();
        ads->HandleAdClosed();
    });
    // Joining first means both reports are in before the main loop runs a frame, so the count
    // below does not depend on thread timing.
    elsewhere.join();
    EXPECT_EQ(closedEvents, 0) << "nothing happens off the main loop";
    engine::Application::SetFocused(false);
    // Frames without the focus must keep the report pending, not drop it, since it is still
    // expected once the focus returns.
    world.Step(3);
    EXPECT_EQ(closedEvents, 0) << "the dialog waits until the window has the focus";
    engine::Application::SetFocused(true);
    // The second frame would reveal a repeated event if the report were not cleared after the
    // first.
    world.Step(2);
    EXPECT_EQ(closedEvents, 1) << "two reports before a frame raise the event once";
}

// Every way the delayed show can go ends in one AdClosedEvent, so the dialog always comes.
TEST_F(AdManagerTest, EveryDelayedShowEndsInAClosedEvent) {
    struct Case {
        const char* name;
        bool loaded;
        bool throws;
        const char* logged;
    };
    At(10.0);
    for (const Case c : {Case{"shown and closed", true, false, ""},
                         Case{"not ready when the delay ends", false, false, "no interstitial was ready"},
                         Case{"show fails", true, true, "Ads crashed"}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // One fixture serves all three cases, so the count starts afresh for each.
        closedEvents = 0;
        service->state->showThrows = c.throws;
        ads->interstitial.reset();
        // Requests and delivers an interstitial in every case; the case that needs none ready
        // drops it again on the next line.
        GameOver();
        if (!c.loaded) ads->interstitial.reset();
        ads->ShowInterstitialWithDelay(3.0f);
        // 2.9 seconds falls short of the delay of 3.0 and the further 0.2 passes it, so the
        // outcome belongs to the end of the delay.
        world.StepSeconds(2.9f);
        EXPECT_EQ(closedEvents, 0);
        world.StepSeconds(0.2f);
        if (c.loaded && !c.throws) {
            EXPECT_EQ(Calls().back(), "Show interstitial");
            EXPECT_EQ(closedEvents, 0) << "an interstitial on screen has not closed";
            // Only the shown case needs this: closing is reported by the service, and the event
            // follows on the next frame. The other two have already raised theirs by now.
            service->CloseShown();
            world.Step();
        }
        EXPECT_EQ(closedEvents, 1);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

} // namespace
