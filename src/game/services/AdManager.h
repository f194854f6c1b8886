#pragma once
// The game's advertising: an interstitial between the end of a level and its dialog (when
// one may show), a banner along the bottom while the dialog is up, and the choice, at every
// launch, of which of the two identifier sets serves them.
//
// Rules:
// - After every completed settings fetch (the configuration store's SettingsFetched) and
//   six seconds more: an identifier set is drawn (the second with RemoteConfig.AdFrequency
//   percent), a fresh hidden banner is requested, and the delays are taken from
//   RemoteConfig. Until then the default pair serves and both delays are 0.
// - CheckAndRequest: never after a chapter's last level; never before the delay since the
//   start (adsDelayFirstStart on an install's first launch, adsDelay on any other) has
//   passed; an interstitial that is missing or not loaded is requested, so the answer is
//   whether one is loaded now (the first level end of a run usually only requests it).
// - OnGameOver: willShowAd = CheckAndRequest(); the banner shows behind the dialog, except
//   on the first run through the first chapter (GameManager.shouldLoadNextLevel), where
//   the next level follows at once. OnGameStart and OnMenu hide it.
// - ShowInterstitialWithDelay: shows the interstitial after the delay. When there is none
//   loaded by then, or showing fails, it counts as closed at once, so whoever waits for
//   AdClosedEvent always hears it.
// - The closed report may come from any thread: it only sets a flag, which the per-frame
//   step turns into AdClosedEvent on the main loop, and only while the window has the
//   focus (so the dialog never comes up behind a closing ad). Reports before the next
//   frame raise it once.
// - Requests carry the keywords "game", "games", "puzzle", "casual", the extra "npa"
//   (GetNPAValue: "1" in the regions of GDPRRegions) and the test devices.
//
// The identifiers come from the record "AdUnits"; the backend is the game's own house cards
// (HouseAds) unless another service is set before the manager starts.
//
// Sections: instance and links, identifiers and delays, the level's end, the interstitial,
// the banner's notifications.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/ManagerInstance.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/AdUnits.h"
#include "game/services/config/ConfigStore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::game {

class AdManager : public engine::Behaviour {
public:
    // What the rules ask of the rest of the game, looked up when asked.
    struct Links {
        std::function<bool()> isLastLevelAtChapter;
        std::function<bool()> firstStart;
        std::function<bool()> shouldLoadNextLevel;
    };

    static constexpr float kRemoteSetUpDelay = 6.0f;
    // The consent regions as the account lists them, Greece as "EL" and the United Kingdom
    // as "UK", followed by their ISO codes "GR" and "GB", which is what a device reports.
    static const std::vector<std::string> GDPRRegions;
    static const std::vector<std::string> kKeywords;

    // ---- instance and links ----
    static AdManager* Instance();
    void SetLinks(Links links) { links_ = std::move(links); }
    // The backend; house cards when unset when the manager is made.
    std::shared_ptr<AdService> service;
    AdUnits units;

    // ---- identifiers and delays ----
    std::string adUnitIdInterstitial;
    std::string adUnitIdBanner;
    int64_t adsDelay = 0;
    int64_t adsDelayFirstStart = 0;
    // Which set serves: 0 or 1; absent until the first draw.
    std::optional<int> servingSet;

    void OnFetchCompleteSuccess(const ConfigStore::SettingsResponse& response);
    void SetAdIds();
    std::string GetNPAValue() const;
    AdRequest BuildRequest() const;

    // ---- the level's end ----
    bool willShowAd() const { return willShowAd_; }
    void OnGameOver();
    void OnGameStart();
    void OnMenu();
    bool CheckAndRequest();
    void RequestBanner();
    void RequestInterstitial();
    std::unique_ptr<BannerAd> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    std::optional<AdRequest> request;

    // ---- the interstitial ----
    // Raised on the main loop, with the focus, after an interstitial has closed.
    engine::Event<> AdClosedEvent;
    void ShowInterstitialWithDelay(float delay);
    // Safe from any thread.
    void HandleAdClosed();
    // Nothing is done when an interstitial fails to load: the next level end asks again.
    void HandleAdFailedToLoad() {}

    // ---- the banner's notifications (logged only) ----
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine ApplyRemoteSettings();
    engine::Routine DelayedAd(float delay);
    void UseSet(int set);
    bool Ask(const std::function<bool()>& link) const { return link && link(); }
    double SecondsSinceStart() const;

    static inline ManagerInstance<AdManager> instance_;
    Links links_;
    engine::Ref<ConfigStore> store_;
    bool willShowAd_ = false;
    std::atomic<bool> adsClosedFlag_{false};
    engine::RoutineHandle delayedAd_;
};

} // namespace rivulet::game
