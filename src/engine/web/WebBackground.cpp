#include "engine/core/Background.h"

namespace rivulet::engine {

// A page without cross-origin isolation has no shared memory and so no threads.
std::launch BackgroundLaunch() {
    return std::launch::deferred;
}

} // namespace rivulet::engine
