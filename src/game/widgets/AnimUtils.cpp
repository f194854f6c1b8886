#include "game/widgets/AnimUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/widgets/AnimatableObject.h"

namespace rivulet::game {
namespace {

std::vector<engine::Ref<AnimatableObject>> Collect(engine::Transform& root) {
    std::vector<engine::Ref<AnimatableObject>> objects;
    for (AnimatableObject* object : root.gameObject->GetComponentsInChildren<AnimatableObject>())
        objects.emplace_back(object);
    return objects;
}

// Frame times that sum to the spacing in float arithmetic may fall a hair short of it.
constexpr float kTolerance = 1e-5f;

} // namespace

void AnimUtils::StartShow(engine::Transform& transformAnim) {
    auto objects = Collect(transformAnim);
    for (const auto& object : objects)
        object->InitBeforeShow();
    StartRoutine(Sequence(std::move(objects), true));
}

void AnimUtils::StartHide(engine::Transform& transformAnim) {
    StartRoutine(Sequence(Collect(transformAnim), false));
}

engine::Routine AnimUtils::Sequence(std::vector<engine::Ref<AnimatableObject>> objects, bool show) {
    float counter = kSpacing;
    for (size_t next = 0; next < objects.size();) {
        counter += engine::Time::DeltaTime();
        if (counter + kTolerance >= kSpacing) {
            counter = 0.0f;
            // An object destroyed while the group waits is skipped.
            if (AnimatableObject* object = objects[next++].get()) show ? object->Show() : object->Hide();
        }
        if (next < objects.size()) co_await engine::NextFrame{};
    }
}

} // namespace rivulet::game
