#pragma once
// The second front end of the configuration store: two seconds after the start it sets the
// store's in-app defaults ("ad_frequency" 50, "adsDelayFirstStart" 0, "adsDelay" 0), fetches
// (a fetch under way is joined, and this session's answer serves while it is younger than
// the cache expiry) and logs the outcome. No game logic reads its values: the advertising
// rules read RemoteConfig. Its log lines are written only while `debug` is on.
//
//   fetch outcome   "Fetch encountered an error." / "Fetch completed successfully!"
//   last status     "Remote data loaded and ready (last fetch time T)."
//                   "Fetch throttled until T" / "Fetch failed for unknown reason"
//                   "Latest Fetch call still pending."
//
// Lives in the start-up scene beside the store.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/ServiceDependency.h"
#include "game/services/config/ConfigStore.h"

namespace rivulet::game {

class FirebaseRemoteControlInit : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 2.0f;
    // How long an answer of this session serves a later fetch.
    static constexpr double kCacheExpirySeconds = 12.0 * 3600.0;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool debug = false;
    // Raised after every fetch that completed without a fault.
    engine::Event<> FetchCompleteSuccess;

    engine::Routine Initialize();
    void FetchData();
    void FetchComplete(const ConfigStore::FetchTaskResult& fetchTask);
    void InitializeFirebase();

    // "2024-05-01 09:30:00 UTC" for Unix seconds.
    static std::string FormatTime(int64_t unixSeconds);

protected:
    void Start() override;

private:
    DependencyStatus CheckDependencies();
    void Say(const std::string& line) const;

    engine::Ref<ConfigStore> store_;
};

} // namespace rivulet::game
