#pragma once
// The three advertising settings the game runs with, from the configuration store. On every
// settings fetch that ends, the store's values are applied here and the origin is logged:
//
//   default  "No settings loaded this session; using default values."
//   cached   "No settings loaded this session; using cached values from a previous session."
//   remote   "New settings loaded this session; update values accordingly."
//
// Cached values are applied too: a player whose network is down keeps the settings the
// game last had, not the built-in ones. A key the document does not hold reads 0 (or the
// settings file's value).
//
// Lives in the start-up scene, on the object of the store it reads (ConfigStore::Instance
// otherwise); starts the fetch when it is made.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/config/ConfigStore.h"

#include <cstdint>

namespace rivulet::game {

class RemoteConfig : public engine::Behaviour {
public:
    // Seconds after the start before any interstitial: on a normal launch, on the first one.
    static inline int64_t AdsDelay = 0;
    static inline int64_t AdsDelayFirstStart = 0;
    // Percentage of launches served by the second advertising identifier set.
    static inline int64_t AdFrequency = 0;

    void ApplyRemoteSettings(const ConfigStore::SettingsResponse& configResponse);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<ConfigStore> store_;
};

} // namespace rivulet::game
