#pragma once
// The game's one configuration store: the advertising settings and where they came from.
// Both remote-configuration front ends (RemoteConfig and FirebaseRemoteControlInit) read it.
//
// Layers, later over earlier:
//   in-app defaults   set by a front end (SetDefaults); only Value() falls back to them
//   the settings file <data folder>/config.json: the install's own values and the URL
//   cached or remote  the last good answer of the URL: this session's (origin Remote), or
//                     else the one kept from an earlier session for the same URL (Cached)
//
// The URL comes from --config-url, else the settings file's "url"; without one there is no
// remote origin at all and nothing leaves the machine. A good answer is written to
// <data folder>/config-cache.json in one atomic step; an answer that is not a good document
// (no connection, a timeout, an HTTP error, malformed JSON, a value out of range) is logged
// and changes nothing, the cache included. An answer of 429 holds further fetches off until
// its Retry-After has passed.
//
// A fetch never blocks: it runs on the HTTP client's thread and its answer is handled on the
// main loop, in a later frame than the call, even when there was nothing to fetch.
//
// Sections: settings and instance, values, fetching.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/core/ManagerInstance.h"
#include "game/services/config/ConfigValues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::game {

class HttpClient;
struct HttpResponse;

class ConfigStore : public engine::Behaviour {
public:
    enum class Origin { Default, Cached, Remote };
    enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
    enum class FetchFailureReason { None, Error, Throttled };

    struct LastFetch {
        LastFetchStatus status = LastFetchStatus::NoFetchYet;
        FetchFailureReason reason = FetchFailureReason::None;
        int64_t fetchTime = 0;      // Unix seconds of the last good answer; 0 for none
        int64_t throttledUntil = 0; // Unix seconds; 0 when not throttled
    };
    // What a settings fetch hands to SettingsFetched.
    struct SettingsResponse {
        Origin origin = Origin::Default;
        bool success = false; // this fetch brought a good answer
        std::string error;    // why not, when it did not ("" without a URL)
    };
    // What a front end's own fetch hands back.
    struct FetchTaskResult {
        bool faulted = false;
        std::string error;
    };

    static constexpr float kTimeoutSeconds = 10.0f;
    // Seconds a throttled origin is left alone when its answer does not say.
    static constexpr int64_t kDefaultThrottleSeconds = 60;
    static constexpr const char* kSettingsFileName = "config.json";
    static constexpr const char* kCacheFileName = "config-cache.json";

    // ---- settings and instance ----
    static ConfigStore* Instance();
    // --config-url: used over the settings file's URL for the rest of the run; "" clears it.
    static void SetUrlOverride(std::string url);

    // The client fetches go through; a libcurl one is made at the first fetch when unset.
    std::shared_ptr<HttpClient> http;
    float timeoutSeconds = kTimeoutSeconds;
    // Unix seconds now; tests set a clock of their own.
    std::function<int64_t()> clock;

    // "" when there is no remote origin.
    const std::string& url() const { return url_; }
    Origin origin() const;
    const LastFetch& lastFetch() const { return lastFetch_; }

    // ---- values ----
    // From the fetched (or cached) document, else the settings file; absent when neither
    // sets `key`.
    std::optional<int64_t> DocumentValue(std::string_view key) const;
    // DocumentValue, else the in-app default, else 0.
    int64_t Value(std::string_view key) const;
    void SetDefaults(ConfigValues defaults) { defaults_ = std::move(defaults); }

    // ---- fetching ----
    // Raised on the main loop when a fetch asked for by FetchSettings ends, with the origin
    // of the values the store holds afterwards.
    engine::Event<const SettingsResponse&> SettingsFetched;
    void FetchSettings();
    // A fetch that is answered from this session's last good answer while it is younger
    // than `cacheExpirySeconds`; `done` comes on the main loop. Joins a fetch under way.
    void Fetch(double cacheExpirySeconds, std::function<void(const FetchTaskResult&)> done);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Outcome {
        bool success = false;
        std::string error;
    };

    void ReadSettingsFile();
    void ReadCache();
    void WriteCache() const;
    void StartRequest();
    void OnAnswer(const HttpResponse& response);
    Outcome Evaluate(const HttpResponse& response);
    void Finish(const Outcome& outcome);
    void PostFinish(Outcome outcome);
    int64_t Now() const;

    static inline ManagerInstance<ConfigStore> instance_;
    std::string url_;
    ConfigValues defaults_;
    ConfigValues settings_;
    std::optional<ConfigValues> cached_;
    int64_t cachedTime_ = 0;
    std::optional<ConfigValues> remote_;
    LastFetch lastFetch_;
    bool inFlight_ = false;
    bool settingsRequested_ = false;
    std::vector<std::function<void(const FetchTaskResult&)>> waiting_;
};

} // namespace rivulet::game
