/*
 * Opens the store page through the ReleaseManager on a click, and does nothing while there is
 * none.
 */
#include "game/services/rating/RateButton.h"

#include "game/services/rating/ReleaseManager.h"

namespace rivulet::game {

void RateButton::OnClick() {
    if (const ReleaseManager* release = ReleaseManager::instance()) release->OpenAppLink();
}

} // namespace rivulet::game
