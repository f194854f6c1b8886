#pragma once
// Starts the analytics service when the game starts, and only with the player's consent
// (AnalyticsConsent): then it switches collection on and sets the "sign_up_method" user
// property to "Google". Without consent collection stays off and nothing is recorded. A
// change of the player's mind takes effect at once. Its log lines are written only while
// `debug` is on:
//
//   "Enabling data collection."  "Set user properties."
//   "Analytics stays off: the player has not opted in."
//
// Lives in the start-up scene.

#include "engine/core/Behaviour.h"
#include "game/services/ServiceDependency.h"

#include <memory>

namespace rivulet::game {

class AnalyticsService;

class FirebaseAnalyticsInit : public engine::Behaviour {
public:
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";
    static constexpr const char* kSignUpMethod = "Google";

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool debug = false;
    // The backend; the local one (a file in the data folder) when unset at start.
    std::shared_ptr<AnalyticsService> service;

    void Initialize();
    void InitializeFirebase();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnConsentChanged(bool given);
    void Say(const char* line) const;

    uint64_t consentSubscription_ = 0;
};

} // namespace rivulet::game
