/*
 * Picks the ad identifiers, requests the banner and the interstitial from the service, and turns
 * an interstitial's close into an event on the frame loop. Awake sets default identifiers and
 * follows the settings fetch, whose routine later draws the serving set and reads the delays.
 * OnGameOver decides whether an interstitial can show and requests one if needed;
 * ShowInterstitialWithDelay shows whichever is held when its wait ends. Every way that ends sets
 * adsClosedFlag_, which Update consumes.
 */
#include "game/services/AdManager.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ads/HouseAds.h"

#include <algorithm>
#include <exception>

namespace rivulet::game {

const std::vector<std::string> AdManager::GDPRRegions{
    "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK", "DE",
    "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI", "GR", "GB"};

const std::vector<std::string> AdManager::kKeywords{"game", "games", "puzzle", "casual"};

// ---- instance and links ----

AdManager* AdManager::Instance() {
    return instance_.get();
}

void AdManager::Awake() {
    // When the claim fails, nothing below runs: no service is made here and no settings fetch is
    // followed.
    if (!instance_.Claim(this)) return;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    // Units filled in before Awake are kept. A failed read is logged and a null record passed
    // over, both leaving units as they were.
    if (units.sets[0].applicationId.empty()) {
        auto loaded = engine::Resources::LoadRecord<AdUnits>(AdUnits::kRecordName);
        if (!loaded)
            engine::Log::Error("The advertising identifiers cannot be read: " + loaded.error().message);
        else if (loaded.value())
            units = std::move(*loaded.value());
    }
    // Before the settings arrive: the second set's interstitial, the first set's banner.
    adUnitIdInterstitial = units.sets[1].interstitial;
    adUnitIdBanner = units.sets[0].banner;
    if (!service) service = std::make_shared<HouseAds>(&gameObject->GetWorld());
    // Now rather than at the first frame: the first fetch may already end at the start of it.
    store_ = ConfigStore::Instance();
    if (store_) store_->SettingsFetched.Subscribe(this, &AdManager::OnFetchCompleteSuccess);
}

void AdManager::OnDestroy() {
    if (store_) store_->SettingsFetched.Unsubscribe(this, &AdManager::OnFetchCompleteSuccess);
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    if (interstitial) {
        // The handler holds a bare `this`, so it is cleared before Destroy and cannot report a
        // close into a manager being torn down.
        interstitial->SetOnAdClosed({});
        interstitial->Destroy();
    }
    interstitial.reset();
    StopRoutine(delayedAd_);
    instance_.Release(this);
}

// ---- identifiers and delays ----

void AdManager::OnFetchCompleteSuccess(const ConfigStore::SettingsResponse&) {
    engine::Log::Info("ApplyRemoteSettings");
    StartRoutine(ApplyRemoteSettings());
}

// The order matters: SetAdIds chooses the identifier that RequestBanner then uses. An interstitial
// already held keeps the identifier it was created with; only the next request uses the new one.
engine::Routine AdManager::ApplyRemoteSettings() {
    co_await engine::Seconds{kRemoteSetUpDelay};
    SetAdIds();
    RequestBanner();
    adsDelay = RemoteConfig::AdsDelay;
    adsDelayFirstStart = RemoteConfig::AdsDelayFirstStart;
}

void AdManager::SetAdIds() {
    // With AdFrequency 30, a draw of 30 picks set 1 and a draw of 31 picks set 0. At 0 the answer
    // is set 0, since the lowest draw is 1.
    const int draw = engine::Random::Shared().Range(1, 101);
    UseSet(draw > RemoteConfig::AdFrequency ? 0 : 1);
}

// `set` indexes units.sets unchecked, so it must be 0 or 1. The service is initialized again at
// each draw, with the chosen set's application id.
void AdManager::UseSet(int set) {
    servingSet = set;
    const AdUnitSet& chosen = units.sets[static_cast<size_t>(set)];
    adUnitIdInterstitial = chosen.interstitial;
    adUnitIdBanner = chosen.banner;
    if (service) service->Initialize(chosen.applicationId);
}

// Without a service the region is empty, matches no entry and gives "0".
std::string AdManager::GetNPAValue() const {
    const std::string region = service ? service->DeviceRegion() : std::string();
    return std::find(GDPRRegions.begin(), GDPRRegions.end(), region) != GDPRRegions.end() ? "1" : "0";
}

AdRequest AdManager::BuildRequest() const {
    AdRequest built;
    built.keywords = kKeywords;
    built.extras.emplace_back("npa", GetNPAValue());
    built.testDevices = units.testDevices;
    return built;
}

// ---- the level's end ----

void AdManager::OnGameOver() {
    willShowAd_ = CheckAndRequest();
    try {
        if (!bannerView) RequestBanner();
        // Still null when there is no service or it returned no banner; willShowAd_ has been
        // decided by then, so only the banner is skipped.
        if (!bannerView) return;
        if (Ask(links_.shouldLoadNextLevel))
            bannerView->Hide();
        else
            bannerView->Show();
    } catch (const std::exception& error) {
        engine::Log::Error("Ads banner crashed");
        engine::Log::Error(error.what());
    }
}

void AdManager::OnGameStart() {
    if (bannerView) bannerView->Hide();
}

void AdManager::OnMenu() {
    if (bannerView) bannerView->Hide();
}

bool AdManager::CheckAndRequest() {
    if (Ask(links_.isLastLevelAtChapter)) return false;
    const double delay = static_cast<double>(Ask(links_.firstStart) ? adsDelayFirstStart : adsDelay);
    // The delay must be exceeded, not just reached: with a delay of 30, 30.0 seconds is refused
    // and 30.5 passes. An unset firstStart link counts as false and selects adsDelay.
    if (!(SecondsSinceStart() > delay)) return false;
    if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
    // Asked again because the request above may have produced an interstitial that is already
    // loaded.
    return interstitial && interstitial->IsLoaded();
}

void AdManager::RequestBanner() {
    if (!service) return;
    if (bannerView) bannerView->Destroy();
    bannerView = service->CreateBanner(adUnitIdBanner);
    if (!bannerView) return;
    // The callbacks test this reference before using it, so a notification arriving after the
    // manager is gone does nothing.
    engine::Ref<AdManager> self = this;
    bannerView->SetListener({
        [self] {
            if (self) self->HandleOnAdLoaded();
        },
        [self](const std::string& message) {
            if (self) self->HandleOnAdFailedToLoad(message);
        },
        [self] {
            if (self) self->HandleOnAdOpened();
        },
        [self] {
            if (self) self->HandleOnAdClosed();
        },
        [self] {
            if (self) self->HandleOnAdLeavingApplication();
        },
    });
    bannerView->LoadAd(BuildRequest());
    bannerView->Hide();
}

void AdManager::RequestInterstitial() {
    if (!service) return;
    if (interstitial) {
        interstitial->SetOnAdClosed({});
        interstitial->Destroy();
    }
    interstitial = service->CreateInterstitial(adUnitIdInterstitial);
    if (!interstitial) return;
    request = BuildRequest();
    // The manager outlives every interstitial it holds: Destroy comes first.
    interstitial->SetOnAdClosed([this] { HandleAdClosed(); });
    if (!interstitial->IsLoaded()) interstitial->LoadAd(*request);
}

double AdManager::SecondsSinceStart() const {
    return gameObject->GetWorld().time.unscaledTime;
}

// ---- the interstitial ----

void AdManager::ShowInterstitialWithDelay(float delay) {
    ReplaceRoutine(delayedAd_, DelayedAd(delay));
}

engine::Routine AdManager::DelayedAd(float delay) {
    co_await engine::Seconds{delay};
    // Tested after the wait, not before, since the interstitial may finish loading or be replaced
    // in the meantime.
    if (!interstitial || !interstitial->IsLoaded()) {
        // Whoever waits for the close must not wait for an ad that will never come.
        engine::Log::Warning("Ads: no interstitial was ready to show");
        HandleAdClosed();
        co_return;
    }
    try {
        interstitial->Show();
    } catch (const std::exception& error) {
        engine::Log::Error("Ads crashed");
        engine::Log::Error(error.what());
        HandleAdClosed();
    }
}

void AdManager::HandleAdClosed() {
    adsClosedFlag_.store(true);
}

void AdManager::Update() {
    // A close reported without the focus leaves the flag set, so it is held until the focus
    // returns.
    if (!adsClosedFlag_.load() || !engine::Application::IsFocused()) return;
    // Cleared before raising, so a close reported while subscribers run is kept for the next
    // frame. Without subscribers the report is dropped here.
    adsClosedFlag_.store(false);
    if (AdClosedEvent.HasSubscribers()) AdClosedEvent.Raise();
}

// ---- the banner's notifications ----

void AdManager::HandleOnAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
}

void AdManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleOnAdOpened() {
    engine::Log::Info("HandleAdOpened event received");
}

// A banner's close leaves adsClosedFlag_ alone; AdClosedEvent concerns the interstitial only.
void AdManager::HandleOnAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
}

void AdManager::HandleOnAdLeavingApplication() {
    engine::Log::Info("HandleAdLeavingApplication event received");
}

} // namespace rivulet::game
