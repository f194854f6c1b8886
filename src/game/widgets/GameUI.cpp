/*
 * Passes the back button's click on to the LevelLoader, if one exists.
 */
#include "game/widgets/GameUI.h"

#include "game/flow/LevelLoader.h"

namespace rivulet::game {

void GameUI::OnClickBackToMesh() {
    if (LevelLoader* loader = LevelLoader::Instance()) loader->BackToMenu();
}

} // namespace rivulet::game
