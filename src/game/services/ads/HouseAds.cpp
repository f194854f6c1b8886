/*
 * Implements the advertising service with the game's own strip and cards instead of a network's.
 * HouseAds hands each interstitial the same Deal, so the card order runs on from one interstitial
 * to the next. Loading fetches nothing: it posts the notice or the loaded flag to the next frame,
 * which keeps the interface's promise that callbacks never arrive inside the call. Each ad owns an
 * alive_ token that cancels such posted work when the ad is destroyed.
 */
#include "game/services/ads/HouseAds.h"

#include "engine/core/DeviceLocale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/ads/HouseCard.h"

#include <cctype>

namespace rivulet::game {

// Shared by the service and its interstitials through a shared_ptr, so it stays valid for an
// interstitial that outlives the service.
struct HouseAds::Deal {
    int turn = 0;
    NextChapter nextChapter;
};

namespace {

// Runs `work` on the main loop next frame unless `alive` has gone by then.
void Later(engine::World* world, const std::shared_ptr<bool>& alive, std::function<void()> work) {
    // Only a weak pointer is posted, so waiting work does not keep the token alive. Callers
    // capture a bare this and rely on that.
    std::weak_ptr<bool> watch = alive;
    world->Post([watch, work = std::move(work)] {
        if (watch.lock()) work();
    });
}

class HouseBannerAd final : public BannerAd {
public:
    HouseBannerAd(engine::World* world, std::string unitId) : world_(world), unitId_(std::move(unitId)) {}
    ~HouseBannerAd() override { Destroy(); }

    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void LoadAd(const AdRequest&) override {
        // The strip is built by the first load and reused by later ones, though each load reports
        // loaded again.
        if (!strip_) strip_ = HouseBanner::Build();
        Later(world_, alive_, [this] {
            if (listener_.loaded) listener_.loaded();
        });
    }
    void Show() override {
        if (strip_) strip_->SetActive(true);
    }
    void Hide() override {
        if (strip_) strip_->SetActive(false);
    }
    void Destroy() override {
        // Drops the only strong reference, so work still queued is skipped and never touches a
        // destroyed ad. A second call, as from the destructor, finds nothing left to do.
        alive_.reset();
        if (strip_) engine::Destroy(strip_.get());
        strip_.Reset();
    }

private:
    engine::World* world_;
    std::string unitId_;
    Listener listener_;
    engine::Ref<engine::GameObject> strip_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class HouseInterstitialAd final : public InterstitialAd {
public:
    HouseInterstitialAd(engine::World* world, std::string unitId, std::shared_ptr<HouseAds::Deal> deal)
        : world_(world), unitId_(std::move(unitId)), deal_(std::move(deal)) {}
    ~HouseInterstitialAd() override { Destroy(); }

    // Written into the shared function object, not over the pointer, so a card already on screen
    // calls the new listener.
    void SetOnAdClosed(std::function<void()> closed) override { *closed_ = std::move(closed); }
    void LoadAd(const AdRequest& request) override {
        // Kept only for the log line in Show; it does not affect which card is dealt.
        npa_ = request.Extra("npa");
        Later(world_, alive_, [this] { loaded_ = true; });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) throw AdShowError("the house card is not loaded");
        // A loaded card shows once.
        loaded_ = false;
        // Asked at the moment of showing, so the card gets the current answer; without a callback
        // the text is empty.
        const std::string nextChapter = deal_->nextChapter ? deal_->nextChapter() : std::string();
        // The turn advances with each card shown: if one interstitial shows turn 0, the next one
        // created shows turn 1.
        const HouseCardContent content = HouseDeck::Card(deal_->turn++, nextChapter);
        engine::Log::Info("House card shown: " + content.name + " (" + unitId_ + ", npa=" + npa_ + ")");
        // The card may outlive this interstitial; it reports to whoever listens then.
        std::shared_ptr<std::function<void()>> closed = closed_;
        HouseCard::Show(content, [closed, name = content.name] {
            engine::Log::Info("House card closed: " + name);
            if (*closed) (*closed)();
        });
    }
    void Destroy() override {
        alive_.reset();
        loaded_ = false;
    }

private:
    engine::World* world_;
    std::string unitId_;
    std::shared_ptr<HouseAds::Deal> deal_;
    std::shared_ptr<std::function<void()>> closed_ = std::make_shared<std::function<void()>>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string npa_;
    bool loaded_ = false;
};

} // namespace

HouseAds::HouseAds(engine::World* world, NextChapter nextChapter)
    : world_(world), deal_(std::make_shared<Deal>(Deal{0, std::move(nextChapter)})) {}

void HouseAds::Initialize(const std::string& applicationId) {
    applicationId_ = applicationId;
}

std::unique_ptr<BannerAd> HouseAds::CreateBanner(const std::string& unitId) {
    return std::make_unique<HouseBannerAd>(world_, unitId);
}

std::unique_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<HouseInterstitialAd>(world_, unitId, deal_);
}

// Only the first preferred language counts, and the part after its first dash must be exactly two
// characters: "de-DE" gives "DE", while "en" and "zh-Hans" give "".
std::string HouseAds::DeviceRegion() const {
    const std::vector<std::string> languages = engine::DeviceLocale::PreferredLanguages();
    if (languages.empty()) return {};
    const std::string& first = languages.front();
    const size_t dash = first.find('-');
    if (dash == std::string::npos || first.size() - dash - 1 != 2) return {};
    std::string region = first.substr(dash + 1);
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

} // namespace rivulet::game
