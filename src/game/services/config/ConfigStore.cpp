/*
 * Holds the layered configuration values and runs the fetches that renew them. Awake settles the
 * URL and then loads the cache belonging to it. A fetch passes from StartRequest to the HTTP
 * client, is posted back to the world, and ends in OnAnswer, Evaluate and Finish; a request that
 * cannot start goes to Finish through PostFinish instead. Because answers are posted before they
 * touch the store, its fields need no lock.
 */
#include "game/services/config/ConfigStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/services/config/CurlHttpClient.h"

#include <chrono>

namespace rivulet::game {
namespace {

std::string& UrlOverride() {
    // Kept outside the store, so the override can be set before a store exists; Awake reads it
    // once.
    static std::string url;
    return url;
}

std::filesystem::path InDataFolder(const char* name) {
    return engine::DataFolder::Path() / name;
}

} // namespace

// ---- settings and instance ----

ConfigStore* ConfigStore::Instance() {
    return instance_.get();
}

void ConfigStore::SetUrlOverride(std::string url) {
    UrlOverride() = std::move(url);
}

ConfigStore::Origin ConfigStore::origin() const {
    // Remote is tested first because cached_ stays filled after a good fetch.
    if (remote_) return Origin::Remote;
    return cached_ ? Origin::Cached : Origin::Default;
}

void ConfigStore::Awake() {
    if (!instance_.Claim(this)) return;
    ReadSettingsFile();
    // Has to stand between the two reads: it replaces the file's URL, and ReadCache compares the
    // cache against the final url_.
    if (!UrlOverride().empty()) url_ = UrlOverride();
    ReadCache();
}

void ConfigStore::OnDestroy() {
    instance_.Release(this);
    // Cancels a transfer under way; its answer is dropped.
    http.reset();
}

// Both settings_ and url_ are assigned only at the very end, so a fault anywhere in the file
// leaves the two as they were. A missing file is no fault and is passed over silently.
void ConfigStore::ReadSettingsFile() {
    const std::filesystem::path path = InDataFolder(kSettingsFileName);
    if (!std::filesystem::exists(path)) return;
    const std::optional<std::string> text = engine::AtomicFile::Read(path);
    // The player's own file: a fault in it is reported and the file left as it is.
    const auto refuse = [&](const std::string& why) {
        engine::Log::Error("The settings file " + path.string() + " is not used: " + why);
    };
    if (!text) return refuse("it cannot be read");
    engine::Result<engine::Json> json = engine::Resources::ParseJson(*text, kSettingsFileName);
    if (!json) return refuse(json.error().message);
    engine::Result<ConfigValues> values = ConfigValues::FromJson(json.value(), kSettingsFileName);
    if (!values) return refuse(values.error().message);
    std::string url;
    if (const auto field = json.value().find("url"); field != json.value().end()) {
        // The type is tested first, as get<std::string>() throws on a value that is not a string.
        if (!field->is_string() || !CurlHttpClient::IsSupportedUrl(field->get<std::string>()))
            return refuse(std::string(kSettingsFileName) + ": url: " + field->dump() +
                          " is not an http, https or file URL");
        url = field->get<std::string>();
    }
    settings_ = std::move(values).value();
    url_ = std::move(url);
}

void ConfigStore::ReadCache() {
    if (url_.empty()) return;
    const std::filesystem::path path = InDataFolder(kCacheFileName);
    const std::optional<std::string> text = engine::AtomicFile::Read(path);
    if (!text) return;
    engine::Result<engine::Json> json = engine::Resources::ParseJson(*text, kCacheFileName);
    // Collects a fault of syntax or shape, so that these and a bad value in the document share one
    // way out below. The object test comes first because value() throws on anything else; a
    // missing field yields a null, which fails its type test.
    std::optional<std::string> fault;
    if (!json) {
        fault = json.error().message;
    } else if (!json.value().is_object() || !json.value().value("url", engine::Json()).is_string() ||
               !json.value().value("fetchTime", engine::Json()).is_number_integer() ||
               !json.value().contains("document")) {
        fault = std::string(kCacheFileName) + ": needs url, fetchTime and document";
    }
    engine::Result<ConfigValues> values =
        fault ? engine::Result<ConfigValues>::Fail(*fault)
              : ConfigValues::FromJson(json.value()["document"], kCacheFileName);
    if (!values) {
        // Once moved, the damaged file is no longer found at the next start, and its content is
        // kept for a look.
        const auto aside = engine::AtomicFile::MoveAside(path);
        engine::Log::Warning("The cached configuration is damaged and was set aside" +
                             (aside ? " as " + aside->string() : std::string()) + ": " +
                             values.error().message);
        return;
    }
    // A cache of another URL is not the last word of this one.
    if (json.value()["url"].get<std::string>() != url_) return;
    cached_ = std::move(values).value();
    cachedTime_ = json.value()["fetchTime"].get<int64_t>();
    // Only the time is taken over; the status stays NoFetchYet. Fetch also asks for remote_, so a
    // recent cache alone never spares a request.
    lastFetch_.fetchTime = cachedTime_;
}

// Needs remote_ and lastFetch_.fetchTime to be set already. What is stored is the parsed values,
// not the raw answer, so keys the game does not know are not cached.
void ConfigStore::WriteCache() const {
    engine::Json json = engine::Json::object();
    json["url"] = url_;
    json["fetchTime"] = lastFetch_.fetchTime;
    json["document"] = remote_->ToJson();
    if (!engine::AtomicFile::Write(InDataFolder(kCacheFileName), json.dump(2) + "\n"))
        engine::Log::Warning("The configuration could not be cached in " +
                             InDataFolder(kCacheFileName).string());
}

// ---- values ----

std::optional<int64_t> ConfigStore::DocumentValue(std::string_view key) const {
    if (remote_)
        if (const auto value = remote_->Get(key)) return value;
    // Once there is a remote document the cache is out of play, even for keys the remote one
    // lacks. With adsDelay 30 cached, 10 in the settings file and a remote answer holding only
    // adFrequency, adsDelay is 10.
    if (!remote_ && cached_)
        if (const auto value = cached_->Get(key)) return value;
    return settings_.Get(key);
}

int64_t ConfigStore::Value(std::string_view key) const {
    // A stored 0 counts as set and hides the in-app default.
    if (const auto value = DocumentValue(key)) return *value;
    return defaults_.Get(key).value_or(0);
}

// ---- fetching ----

void ConfigStore::FetchSettings() {
    // Set before the request so that a fetch already under way also raises the event when it ends.
    // Several calls before that end share one event.
    settingsRequested_ = true;
    StartRequest();
}

void ConfigStore::Fetch(double cacheExpirySeconds, std::function<void(const FetchTaskResult&)> done) {
    // The age must be strictly below the limit: with an answer from second 1000 and an expiry of
    // 60, second 1059 is served from memory and 1060 asks again. While a fetch runs, the caller
    // waits for its answer instead.
    if (remote_ && !inFlight_ && static_cast<double>(Now() - lastFetch_.fetchTime) < cacheExpirySeconds) {
        engine::Ref<ConfigStore> self = this;
        gameObject->GetWorld().Post([self, done = std::move(done)] {
            if (self && done) done({});
        });
        return;
    }
    // Queued before the request starts, so that whichever way it ends, Finish finds the callback.
    // An empty one is allowed and skipped there.
    waiting_.push_back(std::move(done));
    StartRequest();
}

void ConfigStore::StartRequest() {
    if (inFlight_) return;
    if (url_.empty()) return PostFinish({false, ""});
    // At the very second of throttledUntil a request may go out again.
    if (lastFetch_.throttledUntil > Now())
        return PostFinish({false, "throttled until " + std::to_string(lastFetch_.throttledUntil)});
    if (!http) http = std::make_shared<CurlHttpClient>();
    inFlight_ = true;
    lastFetch_.status = LastFetchStatus::Pending;
    engine::World* world = &gameObject->GetWorld();
    engine::Ref<ConfigStore> self = this;
    // CurlHttpClient calls this on its worker thread, so it does nothing but post. Whether the
    // store still exists is tested only when the posted call runs.
    http->Get(url_, timeoutSeconds, [world, self](HttpResponse response) {
        world->Post([self, response = std::move(response)] {
            if (self) self->OnAnswer(response);
        });
    });
}

void ConfigStore::OnAnswer(const HttpResponse& response) {
    // Cleared before Finish, so a callback that fetches again can start a new request.
    inFlight_ = false;
    const Outcome outcome = Evaluate(response);
    if (!outcome.success)
        engine::Log::Warning("The configuration from " + url_ + " is not used: " + outcome.error);
    Finish(outcome);
}

// Assumes failure first, so each early return leaves a correct status, and only a fully parsed
// answer overwrites it. A failure keeps fetchTime, which still tells when the last good answer
// came.
ConfigStore::Outcome ConfigStore::Evaluate(const HttpResponse& response) {
    lastFetch_.status = LastFetchStatus::Failure;
    lastFetch_.reason = FetchFailureReason::Error;
    if (!response.answered) return {false, response.error};
    if (response.status == 429) {
        lastFetch_.reason = FetchFailureReason::Throttled;
        // At second 1000 a Retry-After of 120 holds fetches off until 1120; without one it is
        // 1060.
        lastFetch_.throttledUntil = Now() + response.retryAfterSeconds.value_or(kDefaultThrottleSeconds);
        return {false, "HTTP 429: the server asks to wait"};
    }
    if (response.status < 200 || response.status > 299)
        return {false, "HTTP " + std::to_string(response.status)};
    engine::Result<engine::Json> json = engine::Resources::ParseJson(response.body, url_);
    if (!json) return {false, json.error().message};
    engine::Result<ConfigValues> values = ConfigValues::FromJson(json.value(), url_);
    if (!values) return {false, values.error().message};

    remote_ = std::move(values).value();
    // Replaces the whole record, which also ends any throttling, and must precede WriteCache,
    // which stores the new fetchTime.
    lastFetch_ = {LastFetchStatus::Success, FetchFailureReason::None, Now(), 0};
    WriteCache();
    return {true, ""};
}

// inFlight_ is not set on this path, so two calls in a row post two finishes. The first serves all
// who wait by then; the second finds nothing left to do.
void ConfigStore::PostFinish(Outcome outcome) {
    engine::Ref<ConfigStore> self = this;
    gameObject->GetWorld().Post([self, outcome = std::move(outcome)] {
        if (!self) return;
        // Nothing was asked of the network: the last status stands, unless there is no
        // origin to ask at all.
        if (self->url_.empty()) {
            self->lastFetch_.status = LastFetchStatus::Failure;
            self->lastFetch_.reason = FetchFailureReason::Error;
        }
        self->Finish(outcome);
    });
}

void ConfigStore::Finish(const Outcome& outcome) {
    if (settingsRequested_) {
        // Cleared before raising, so a subscriber may call FetchSettings again without its request
        // being lost.
        settingsRequested_ = false;
        if (SettingsFetched.HasSubscribers())
            SettingsFetched.Raise({origin(), outcome.success, outcome.error});
    }
    // The list is emptied before the callbacks run. One that calls Fetch adds to the new list and
    // does not disturb this loop.
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& done : waiting)
        if (done) done({!outcome.success, outcome.error});
}

int64_t ConfigStore::Now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace rivulet::game
