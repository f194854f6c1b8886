/*
 * Copies three settings from the configuration store into static fields, which other code can read
 * without holding this component. Awake zeroes them, finds the store, subscribes and asks for a
 * fetch; each answer then overwrites all three.
 */
#include "game/services/RemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rivulet::game {

void RemoteConfig::Awake() {
    // A new run starts from nothing applied.
    AdsDelay = AdsDelayFirstStart = AdFrequency = 0;
    store_ = GetComponent<ConfigStore>();
    if (!store_) store_ = ConfigStore::Instance();
    if (!store_) {
        engine::Log::Warning("RemoteConfig: there is no configuration store; the settings stay 0");
        return;
    }
    // Subscribed before the fetch is started, so an answer that came during the call would not be
    // missed.
    store_->SettingsFetched.Subscribe(this, &RemoteConfig::ApplyRemoteSettings);
    store_->FetchSettings();
}

void RemoteConfig::OnDestroy() {
    if (store_) store_->SettingsFetched.Unsubscribe(this, &RemoteConfig::ApplyRemoteSettings);
}

void RemoteConfig::ApplyRemoteSettings(const ConfigStore::SettingsResponse& configResponse) {
    engine::Log::Info("ApplyRemoteSettings");
    // The origin decides only the log line; the values are read in the same way for all three.
    switch (configResponse.origin) {
    case ConfigStore::Origin::Default:
        engine::Log::Info("No settings loaded this session; using default values.");
        break;
    case ConfigStore::Origin::Cached:
        engine::Log::Info("No settings loaded this session; using cached values from a previous session.");
        break;
    case ConfigStore::Origin::Remote:
        engine::Log::Info("New settings loaded this session; update values accordingly.");
        break;
    }
    if (!store_) return;
    // A missing key writes 0 over the earlier value instead of keeping it.
    AdsDelay = store_->DocumentValue(ConfigValues::kAdsDelay).value_or(0);
    AdsDelayFirstStart = store_->DocumentValue(ConfigValues::kAdsDelayFirstStart).value_or(0);
    AdFrequency = store_->DocumentValue(ConfigValues::kAdFrequency).value_or(0);
}

} // namespace rivulet::game
