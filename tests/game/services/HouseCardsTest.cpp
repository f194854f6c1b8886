// The house cards as a player meets them: the game-over dialog comes up after every kind of
// commercial break (closed, never ready, failed to show), a card's close button works in
// the frame the card appears, the deck takes turns and names the next chapter, and the
// banner strip shows and hides.
#include "game/widgets/WidgetWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameOverDialog.h"
#include "game/scenes/LevelOverlay.h"
#include "game/services/AdManager.h"
#include "game/services/CommercialBreak.h"
#include "game/services/ads/HouseAds.h"
#include "game/services/ads/HouseCard.h"
#include "game/services/ads/RecordingAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Lays the object's canvas out at 1280 by 720 and returns the middle of the object's rectangle:
// corners (600, 300) and (680, 340) give (640, 320). The object must sit under a Canvas. One that
// the layout does not hold gives (-1, -1), a point outside the screen.
glm::vec2 CentreOf(const engine::GameObject& object) {
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    const engine::CanvasLayout layout(*canvas, {1280, 720});
    const engine::CanvasElement* element = layout.Find(&object);
    return element ? (element->pixels.min + element->pixels.max) * 0.5f : glm::vec2(-1.0f);
}

// Needs a current World, so a test creates its WidgetWorld first. The service and the two sets of
// unit ids go in between BeginConstruction and EndConstruction, so the manager has them when
// construction ends.
AdManager* MakeManager(std::shared_ptr<AdService> service) {
    engine::World::Current().BeginConstruction();
    auto* ads = engine::GameObject::Create("Advertising")->AddComponent<AdManager>();
    ads->service = std::move(service);
    ads->units.sets = {{{"app-1", "interstitial-1", "banner-1"}, {"app-2", "interstitial-2", "banner-2"}}};
    engine::World::Current().EndConstruction();
    return ads;
}

TEST(HouseCardsTest, TheDialogComesUpAfterEveryKindOfCommercialBreak) {
    struct Case {
        const char* name;
        bool unready;
        bool throws;
    };
    for (const Case c : {Case{"closed by the player", false, false}, Case{"never ready", true, false},
                         Case{"failed to show", false, true}}) {
        SCOPED_TRACE(c.name);
        rivulet::testing::WidgetWorld world;
        auto service = std::make_shared<RecordingAds>();
        // Only showing throws: the load still succeeds, so this case gets as far as the others
        // before it fails.
        service->state->showThrows = c.throws;
        AdManager* ads = MakeManager(service);
        GameOverDialog* dialog = LevelOverlay::Build(nullptr).dialog;
        world.Step();
        // The second level end finds the interstitial the first one asked for.
        ads->OnGameOver();
        // Answers the load request of the first level end. Without it the second call would find
        // nothing loaded to offer.
        service->DeliverLoads();
        ads->OnGameOver();
        ASSERT_TRUE(ads->willShowAd());
        // Drops the ad after the manager has decided to show one, so the break is already promised
        // when nothing is there to fill it.
        if (c.unready) ads->interstitial.reset();

        int shown = 0;
        dialog->ShowAdThenDialog([&shown] { ++shown; });
        EXPECT_TRUE(dialog->commercialBreak->IsShown());
        // Goes a tenth of a second past adsDelay, so that the wait is over before the checks
        // below.
        world.StepSeconds(dialog->adsDelay + 0.1f);
        // Only in this case is an interstitial up and waiting for the player. In the other two
        // nobody closes anything, and the dialog must come by itself.
        if (!c.unready && !c.throws) {
            EXPECT_EQ(shown, 0) << "not while the interstitial is up";
            service->CloseShown();
        }
        world.Step(2);
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(dialog->commercialBreak->IsShown());
    }
}

TEST(HouseCardsTest, ACardClosesWithItsButtonInTheFrameItAppears) {
    rivulet::testing::WidgetWorld world;
    engine::LogCapture log;
    HouseAds service(&world.world, [] { return std::string("II"); });
    std::unique_ptr<InterstitialAd> interstitial = service.CreateInterstitial("interstitial-2");
    int closed = 0;
    interstitial->SetOnAdClosed([&closed] { ++closed; });
    interstitial->LoadAd({{}, {{"npa", "1"}}, {}});
    EXPECT_FALSE(interstitial->IsLoaded()) << "the answer comes on the main loop";
    world.Step();
    ASSERT_TRUE(interstitial->IsLoaded());

    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded()) << "a card shows once";
    EXPECT_THROW(interstitial->Show(), AdShowError);
    HouseCard* card = world.world.FindObjectOfType<HouseCard>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(log.Contains("House card shown: tee-tip (interstitial-2, npa=1)"));
    // No world step separates Show from this tap, so the button must already be laid out and take
    // clicks.
    world.Tap(CentreOf(*card->closeButton->gameObject));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("House card closed: tee-tip"));
    world.Step();
    EXPECT_FALSE(world.world.FindObjectOfType<HouseCard>());

    // The next card is the next chapter's island, by its numeral.
    interstitial->LoadAd({});
    // A shown card is used up, so the same interstitial has to load again, and this step delivers
    // the answer.
    world.Step();
    interstitial->Show();
    card = world.world.FindObjectOfType<HouseCard>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "next-island");
    EXPECT_THAT(card->title->text, ::testing::EndsWith(" II"));
    card->Close();
    card->Close();
    EXPECT_EQ(closed, 2) << "a card closes once";
}

// An empty numeral stands for no next chapter. The island then drops out of turn 1 and four cards
// remain, so turn 4 comes round to tee-tip again. With a numeral, turn 1 carries it as the title's
// suffix.
TEST(HouseCardsTest, TheDeckTakesTurnsAndSkipsTheIslandAfterTheLastChapter) {
    std::vector<std::string> dealt;
    for (int turn = 0; turn < HouseDeck::kCards; ++turn)
        dealt.push_back(HouseDeck::Card(turn, "").name);
    EXPECT_THAT(dealt, ::testing::ElementsAre("tee-tip", "undo-tip", "design-room", "budget-tip", "tee-tip"));
    EXPECT_EQ(HouseDeck::Card(1, "III").titleSuffix, "III");
}

TEST(HouseCardsTest, TheBannerIsAStripAlongTheBottomThatShowsAndHides) {
    rivulet::testing::WidgetWorld world;
    HouseAds service(&world.world);
    std::unique_ptr<BannerAd> banner = service.CreateBanner("banner-1");
    int loaded = 0;
    banner->SetListener({[&loaded] { ++loaded; }, {}, {}, {}, {}});
    banner->LoadAd({});
    world.Step();
    EXPECT_EQ(loaded, 1);
    engine::Canvas* strip = nullptr;
    // Passing true includes inactive objects; the strip is still hidden here and would otherwise
    // be missed.
    for (engine::Canvas* canvas : world.world.FindObjectsOfType<engine::Canvas>(true))
        if (canvas->gameObject->Name() == "House banner") strip = canvas;
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->gameObject->ActiveSelf()) << "hidden until shown";
    banner->Show();
    EXPECT_TRUE(strip->gameObject->ActiveSelf());
    EXPECT_LT(strip->sortOrder, LevelOverlay::kDialogSortOrder) << "behind the dialog";
    banner->Hide();
    EXPECT_FALSE(strip->gameObject->ActiveSelf());
    // A Ref turns false once its object is destroyed, whereas the raw strip pointer would dangle
    // and could not be tested.
    const engine::Ref<engine::Canvas> held = strip;
    banner->Destroy();
    world.Step();
    EXPECT_FALSE(held) << "a destroyed banner leaves nothing behind";
}

} // namespace
