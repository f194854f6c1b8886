/*
 * Reads and writes the stored choice, announcing a change after saving it.
 */
#include "game/services/analytics/AnalyticsConsent.h"

#include "engine/core/PersistentKeys.h"

namespace rivulet::game::AnalyticsConsent {

bool Given() {
    return engine::PersistentKeys::GetInt(kKey, 0) == 1;
}

void Set(bool given) {
    // Must be read before the write; a first no is stored but raises nothing.
    const bool changed = Given() != given;
    engine::PersistentKeys::SetInt(kKey, given ? 1 : 0);
    if (changed) Changed().Raise(given);
}

engine::Event<bool>& Changed() {
    static engine::Event<bool> event;
    return event;
}

} // namespace rivulet::game::AnalyticsConsent
