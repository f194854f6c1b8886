#include "game/water_view/WaterMillSound.h"

#include "game/lookups/Lookups.h"

namespace rivulet::game {

void WaterMillSound::Start() {
    if (InDesignRoom()) return;
    // The request goes to the sound manager (the clip WaterMill) once the game has one; the
    // flag lets the level's tests see that the wheel would have been heard.
    requested_ = true;
}

} // namespace rivulet::game
