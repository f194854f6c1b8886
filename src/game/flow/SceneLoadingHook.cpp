#include "game/flow/SceneLoadingHook.h"

#include <algorithm>

namespace rivulet::game {

bool SceneLoadingHook::HasSubscribers() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.Live(); });
}

engine::Routine SceneLoadingHook::Run(const std::string& sceneName) {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.Live(); });
    if (entries_.empty()) return {};
    // Copied first: the handler may subscribe or unsubscribe while it builds its routine.
    auto handler = entries_.back().handler;
    return handler(sceneName);
}

} // namespace rivulet::game
