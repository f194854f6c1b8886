/*
 * Ties the analytics service's collection switch to the player's consent. Start provides a
 * backend, subscribes to consent changes and runs Initialize; from then on each change passes
 * through InitializeFirebase again.
 */
#include "game/services/FirebaseAnalyticsInit.h"

#include "engine/core/Log.h"
#include "game/services/analytics/AnalyticsConsent.h"
#include "game/services/analytics/LocalAnalytics.h"

namespace rivulet::game {

void FirebaseAnalyticsInit::Start() {
    if (!service) service = std::make_shared<LocalAnalytics>();
    consentSubscription_ =
        AnalyticsConsent::Changed().Subscribe([this](bool given) { OnConsentChanged(given); });
    Initialize();
}

void FirebaseAnalyticsInit::OnDestroy() {
    AnalyticsConsent::Changed().Unsubscribe(consentSubscription_);
}

// After Start a service is set, so the error branch is reached only by a call made without one.
void FirebaseAnalyticsInit::Initialize() {
    dependencyStatus = service ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    if (dependencyStatus != DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           DependencyStatusName(dependencyStatus));
        return;
    }
    InitializeFirebase();
}

void FirebaseAnalyticsInit::InitializeFirebase() {
    if (!service) return;
    if (!AnalyticsConsent::Given()) {
        Say("Analytics stays off: the player has not opted in.");
        // Reached on a withdrawal too, so collection is switched off explicitly, not merely left
        // alone.
        service->SetCollectionEnabled(false);
        return;
    }
    Say("Enabling data collection.");
    service->SetCollectionEnabled(true);
    Say("Set user properties.");
    service->SetUserProperty(kSignUpMethodProperty, kSignUpMethod);
}

// The reported value is ignored, because InitializeFirebase asks AnalyticsConsent itself. Changes
// before a successful Initialize do nothing.
void FirebaseAnalyticsInit::OnConsentChanged(bool) {
    if (dependencyStatus == DependencyStatus::Available) InitializeFirebase();
}

void FirebaseAnalyticsInit::Say(const char* line) const {
    if (debug) engine::Log::Info(line);
}

} // namespace rivulet::game
