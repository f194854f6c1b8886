/*
 * Switches its own object off on waking unless the environment variable is exactly "1"; unset, "0"
 * or "true" all count as release.
 */
#include "game/power/DeactivateInRelease.h"

#include "engine/core/GameObject.h"

#include <cstdlib>
#include <string_view>

namespace rivulet::game {

bool DeactivateInRelease::KeepsDevelopmentObjects() {
    const char* value = std::getenv("RIVULET_DEVELOPMENT");
    return value && std::string_view(value) == "1";
}

void DeactivateInRelease::Awake() {
    if (!KeepsDevelopmentObjects()) gameObject->SetActive(false);
}

} // namespace rivulet::game
