// Every test program runs without a display or a sound card unless the caller says
// otherwise: SDL opens its offscreen video and silent audio drivers.
#include <cstdlib>

namespace {

const bool kHeadlessDevices = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
