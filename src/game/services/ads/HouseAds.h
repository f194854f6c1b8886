#pragma once
// The advertising backend of the game's own house cards: an interstitial is a HouseCard
// from the deck, taking turns; a banner is the HouseBanner strip. Nothing leaves the
// machine and nothing is tracked: a request's consent flag and the unit identifiers only go
// to the log. Loads complete on the next frame (the cards are made in code and ready at
// once); the closed notification comes on the main loop when the player closes the card.
//
//   "House card shown: tee-tip (house-interstitial-2, npa=0)"   "House card closed: tee-tip"

#include "game/services/ads/AdService.h"

#include <functional>
#include <memory>
#include <string>

namespace rivulet::engine {
class World;
}

namespace rivulet::game {

class HouseAds final : public AdService {
public:
    // The next chapter's name for the island card; empty when there is none.
    using NextChapter = std::function<std::string()>;

    explicit HouseAds(engine::World* world, NextChapter nextChapter = {});

    void Initialize(const std::string& applicationId) override;
    std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    // From the player's preferred locale ("de-at" gives "AT").
    std::string DeviceRegion() const override;

    const std::string& applicationId() const { return applicationId_; }

    // Whose turn it is in the deck, shared by the service's interstitials.
    struct Deal;

private:
    engine::World* world_;
    std::string applicationId_;
    std::shared_ptr<Deal> deal_;
};

} // namespace rivulet::game
