#include "game/widgets/MenuButtons.h"

#include "engine/core/GameObject.h"

namespace rivulet::game {

void MenuButtons::Start() {
    if (cloudSaves && cloudSaves->ActiveInHierarchy()) return;
    transform->SetPosition(transform->Position() - transform->Right() * kShiftWithoutCloudSaves);
}

} // namespace rivulet::game
