/*
 * Selects std::launch::async, so tasks run on another thread, never deferred.
 */
#include "engine/core/Background.h"

namespace rivulet::engine {

std::launch BackgroundLaunch() {
    return std::launch::async;
}

} // namespace rivulet::engine
