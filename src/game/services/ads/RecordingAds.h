#pragma once
// An advertising service for tests: it records every call, loads when the test delivers the
// loads (the way a real service answers a frame or more later), shows nothing, and lets the
// test close the shown interstitial, fail a banner, or make a show or a banner throw.
//
// Calls, in order: "Initialize <app>", "Banner <unit> npa=<flag>", "Show banner",
// "Hide banner", "Destroy banner", "Interstitial <unit> npa=<flag>", "Show interstitial".

#include "game/services/ads/AdService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::game {

class RecordingAds final : public AdService {
public:
    struct State {
        std::vector<std::string> calls;
        std::string region;
        bool bannerThrows = false;
        bool showThrows = false;
        // Held interstitial loads; DeliverLoads completes them.
        std::vector<std::function<void()>> pendingLoads;
        std::function<void()> closeShown; // set while an interstitial is shown
        std::vector<AdRequest> requests;
        bool bannerShown = false;
    };

    std::shared_ptr<State> state = std::make_shared<State>();

    void DeliverLoads();
    // Reports the shown interstitial closed, from the calling thread.
    void CloseShown();

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::string DeviceRegion() const override { return state->region; }
};

} // namespace rivulet::game
