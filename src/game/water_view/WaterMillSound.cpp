#include "game/water_view/WaterMillSound.h"

#include "game/rules/GameManager.h"

namespace rivulet::game {

void WaterMillSound::Start() {
    const GameManager* session = GameManager::Instance();
    if (session && session->IsGenerationRoom()) return;
    // The request goes to the sound manager (the clip WaterMill) once the game has one; the
    // flag lets the level's tests see that the wheel would have been heard.
    requested_ = true;
}

} // namespace rivulet::game
