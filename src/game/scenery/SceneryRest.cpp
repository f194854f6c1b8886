/*
 * Counts real seconds since the last stir and reports rest once the count reaches the limit.
 * Updates add to it, while input, reported activity and scene loads set it back to zero.
 */
#include "game/scenery/SceneryRest.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/widgets/UserActivity.h"

namespace rivulet::game {
bool SceneryRest::AtRest() {
    // With no instance, or a disabled one, the answer is false, so the scenery keeps moving.
    const SceneryRest* rest = InstanceIfAny();
    return rest && rest->IsActiveAndEnabled() && rest->quiet_ >= rest->stillAfter;
}

void SceneryRest::Stir() {
    quiet_ = 0.0f;
}

void SceneryRest::OnEnable() {
    mouse_ = engine::Input::MousePosition();
    UserActivity::Reported().Subscribe(this, &SceneryRest::Stir);
    gameObject->GetWorld().scenes.Loaded.Subscribe(this, &SceneryRest::OnSceneLoaded);
}

// Mirrors OnEnable, so a disabled instance hears of neither activity nor scene loads.
void SceneryRest::OnDisable() {
    UserActivity::Reported().Unsubscribe(this, &SceneryRest::Stir);
    gameObject->GetWorld().scenes.Loaded.Unsubscribe(this, &SceneryRest::OnSceneLoaded);
}

void SceneryRest::Update() {
    if (UserActivity::InputThisFrame(mouse_))
        Stir();
    else
        quiet_ += engine::Time::UnscaledDeltaTime();
}

void SceneryRest::OnSceneLoaded(engine::Scene*) {
    Stir();
}

} // namespace rivulet::game
