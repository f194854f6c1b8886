#pragma once
// The player's choice about analytics, kept in the persistent key "AnalyticsOptIn" (1 for
// yes). Without a choice the answer is no: nothing is collected until the player opts in.

#include "engine/core/Event.h"

namespace rivulet::game::AnalyticsConsent {

inline constexpr const char* kKey = "AnalyticsOptIn";

bool Given();
// Stores the choice and raises Changed when it differs from the stored one.
void Set(bool given);
// Raised on the main loop with the new choice.
engine::Event<bool>& Changed();

} // namespace rivulet::game::AnalyticsConsent
