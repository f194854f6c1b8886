/*
 * Asks the sound manager for the mill clip once, when the piece starts outside the design room.
 */
#include "game/water_view/WaterMillSound.h"

#include "game/audio/SoundManager.h"
#include "game/lookups/Lookups.h"

namespace rivulet::game {

void WaterMillSound::Start() {
    if (InDesignRoom()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(AudioClipEnum::WaterMill);
    requested_ = true;
}

} // namespace rivulet::game
