/*
 * Runs a start-up routine that waits, looks for the configuration store, hands it the defaults and
 * then starts a fetch. The later steps share store_, which CheckDependencies fills, and they do
 * nothing while it is empty. The answer comes back through a callback to FetchComplete, which
 * reports the task's own result first and then the store's record of its last fetch.
 */
#include "game/services/FirebaseRemoteControlInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <ctime>

namespace rivulet::game {

void FirebaseRemoteControlInit::Start() {
    StartRoutine(Initialize());
}

engine::Routine FirebaseRemoteControlInit::Initialize() {
    co_await engine::Seconds{kStartDelay};
    dependencyStatus = CheckDependencies();
    if (dependencyStatus != DependencyStatus::Available) {
        // The store may still be on its way in; look once more a frame later.
        co_await engine::NextFrame{};
        dependencyStatus = CheckDependencies();
        if (dependencyStatus != DependencyStatus::Available) {
            engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                               DependencyStatusName(dependencyStatus));
            co_return;
        }
    }
    InitializeFirebase();
    FetchData();
}

DependencyStatus FirebaseRemoteControlInit::CheckDependencies() {
    // A store on the same object wins over the shared instance. The search starts afresh at each
    // call, so a second call can find a store that the first one missed.
    store_ = GetComponent<ConfigStore>();
    if (!store_) store_ = ConfigStore::Instance();
    return store_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
}

void FirebaseRemoteControlInit::InitializeFirebase() {
    if (!store_) return;
    ConfigValues defaults;
    defaults.Set(ConfigValues::kAdFrequencyOtherSpelling, 50);
    defaults.Set(ConfigValues::kAdsDelayFirstStart, 0);
    defaults.Set(ConfigValues::kAdsDelay, 0);
    store_->SetDefaults(std::move(defaults));
}

void FirebaseRemoteControlInit::FetchData() {
    if (!store_) return;
    // The fetch can end after this component has gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<FirebaseRemoteControlInit> self = this;
    store_->Fetch(kCacheExpirySeconds, [self](const ConfigStore::FetchTaskResult& task) {
        if (self) self->FetchComplete(task);
    });
}

void FirebaseRemoteControlInit::FetchComplete(const ConfigStore::FetchTaskResult& fetchTask) {
    // One call can write two lines, for example "Fetch encountered an error." followed by "Fetch
    // throttled until ...".
    if (fetchTask.faulted) {
        Say("Fetch encountered an error.");
    } else {
        Say("Fetch completed successfully!");
        // Subscribers run before the store's last status is read and logged below.
        if (FetchCompleteSuccess.HasSubscribers()) FetchCompleteSuccess.Raise();
    }
    if (!store_) return;
    const ConfigStore::LastFetch& last = store_->lastFetch();
    switch (last.status) {
    case ConfigStore::LastFetchStatus::Success:
        // The store's answer is in force the moment it arrives: nothing is left to activate.
        Say("Remote data loaded and ready (last fetch time " + FormatTime(last.fetchTime) + ").");
        break;
    case ConfigStore::LastFetchStatus::Failure:
        // A failure with neither of these two reasons adds no line of its own.
        if (last.reason == ConfigStore::FetchFailureReason::Throttled)
            Say("Fetch throttled until " + FormatTime(last.throttledUntil));
        else if (last.reason == ConfigStore::FetchFailureReason::Error)
            Say("Fetch failed for unknown reason");
        break;
    case ConfigStore::LastFetchStatus::Pending:
        Say("Latest Fetch call still pending.");
        break;
    case ConfigStore::LastFetchStatus::NoFetchYet:
        break;
    }
}

std::string FirebaseRemoteControlInit::FormatTime(int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // gmtime_r fills the caller's own structure, so no static buffer is shared, and the machine's
    // time zone does not affect the text.
    gmtime_r(&time, &utc);
    // A four-digit year gives 23 characters and the terminator, which fits in 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

void FirebaseRemoteControlInit::Say(const std::string& line) const {
    if (debug) engine::Log::Info(line);
}

} // namespace rivulet::game
