#pragma once
// An advertising service: banners and interstitials by unit identifier, each loaded with a
// request, plus the device's region for the request's consent flag.
//
// Callbacks: a banner's notifications and an interstitial's load arrive on the main loop,
// never inside the call that caused them. An interstitial's closed notification may arrive
// on any thread; its receiver only notes it. Nothing arrives after Destroy().
//
// Show() of an interstitial throws AdShowError when it cannot show.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rivulet::game {

struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
    std::vector<std::string> testDevices;

    // The value of extra `key`, "" when the request has none.
    std::string Extra(const std::string& key) const {
        for (const auto& [name, value] : extras)
            if (name == key) return value;
        return {};
    }
};

struct AdShowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BannerAd {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
        std::function<void()> leavingApplication;
    };

    virtual ~BannerAd() = default;
    virtual void SetListener(Listener listener) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // May be called on any thread.
    virtual void SetOnAdClosed(std::function<void()> closed) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& applicationId) = 0;
    // A banner the width of the screen, anchored at its bottom edge, hidden until shown.
    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The device's two-letter region code in capitals ("DE"); "" when it is not known.
    virtual std::string DeviceRegion() const = 0;
};

} // namespace rivulet::game
