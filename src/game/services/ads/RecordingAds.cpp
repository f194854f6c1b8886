/*
 * Stands in for an advertising service by writing calls into one State, shared by the service and
 * the ads it creates. An interstitial's LoadAd only queues a load; DeliverLoads marks it loaded,
 * Show leaves a close action in the State, and CloseShown runs it to reach the ad's callback. Ads
 * hold the State by shared pointer, so they can outlive the service.
 */
#include "game/services/ads/RecordingAds.h"

namespace rivulet::game {
namespace {

class RecordedBanner final : public BannerAd {
public:
    RecordedBanner(std::shared_ptr<RecordingAds::State> state, std::string unit)
        : state_(std::move(state)), unit_(std::move(unit)) {}

    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void LoadAd(const AdRequest& request) override {
        state_->requests.push_back(request);
        state_->calls.push_back("Banner " + unit_ + " npa=" + request.Extra("npa"));
    }
    void Show() override {
        // Throws before anything is recorded, so a failed show leaves both the calls and
        // bannerShown as they were.
        if (state_->bannerThrows) throw AdShowError("the banner has no view");
        state_->bannerShown = true;
        state_->calls.push_back("Show banner");
    }
    void Hide() override {
        state_->bannerShown = false;
        state_->calls.push_back("Hide banner");
    }
    void Destroy() override {
        state_->bannerShown = false;
        state_->calls.push_back("Destroy banner");
    }

private:
    std::shared_ptr<RecordingAds::State> state_;
    std::string unit_;
    Listener listener_;
};

class RecordedInterstitial final : public InterstitialAd {
public:
    RecordedInterstitial(std::shared_ptr<RecordingAds::State> state, std::string unit)
        : state_(std::move(state)), unit_(std::move(unit)) {}

    void SetOnAdClosed(std::function<void()> closed) override { *closed_ = std::move(closed); }
    void LoadAd(const AdRequest& request) override {
        state_->requests.push_back(request);
        state_->calls.push_back("Interstitial " + unit_ + " npa=" + request.Extra("npa"));
        // Held weakly, so delivering a load after its ad is gone does nothing.
        std::weak_ptr<bool> loaded = loaded_;
        state_->pendingLoads.push_back([loaded] {
            if (const auto flag = loaded.lock()) *flag = true;
        });
    }
    bool IsLoaded() const override { return *loaded_; }
    void Show() override {
        // Recorded before the throw, unlike the banner's, so a failed show still appears in the
        // calls, and the ad stays loaded.
        state_->calls.push_back("Show interstitial");
        if (state_->showThrows) throw AdShowError("the interstitial cannot show");
        *loaded_ = false;
        std::weak_ptr<std::function<void()>> closed = closed_;
        // Looks the callback up at closing time, so one set after Show still counts, and a
        // destroyed ad reports nothing.
        state_->closeShown = [closed] {
            if (const auto callback = closed.lock(); callback && *callback) (*callback)();
        };
    }
    void Destroy() override { *closed_ = {}; }

private:
    std::shared_ptr<RecordingAds::State> state_;
    std::string unit_;
    std::shared_ptr<bool> loaded_ = std::make_shared<bool>(false);
    std::shared_ptr<std::function<void()>> closed_ = std::make_shared<std::function<void()>>();
};

} // namespace

void RecordingAds::DeliverLoads() {
    // The queue is emptied first, so a load added during delivery waits for the next call.
    const auto loads = std::exchange(state->pendingLoads, {});
    for (const auto& load : loads)
        load();
}

void RecordingAds::CloseShown() {
    // Cleared before running, so the callback can show another ad without its close action being
    // lost.
    const auto close = std::exchange(state->closeShown, {});
    if (close) close();
}

void RecordingAds::Initialize(const std::string& applicationId) {
    state->calls.push_back("Initialize " + applicationId);
}

std::unique_ptr<BannerAd> RecordingAds::CreateBanner(const std::string& unitId) {
    return std::make_unique<RecordedBanner>(state, unitId);
}

std::unique_ptr<InterstitialAd> RecordingAds::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<RecordedInterstitial>(state, unitId);
}

} // namespace rivulet::game
