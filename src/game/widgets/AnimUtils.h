#pragma once
// Brings a group of appearing objects in (or out) one after another: every
// AnimatableObject in a subtree, in hierarchy order, the first at once and each next one
// kSpacing seconds later, but never two in the same frame. At a low frame rate the group
// therefore takes longer, one object per frame.
//
// The one instance is shared (SingletonBase) and runs the sequences; they are not tracked,
// so a later call runs beside an earlier one.

#include "engine/core/Routine.h"
#include "game/core/SingletonBase.h"

#include <vector>

namespace rivulet::engine {
class Transform;
}

namespace rivulet::game {

class AnimatableObject;

class AnimUtils : public SingletonBase<AnimUtils> {
public:
    static constexpr const char* kSingletonName = "AnimUtils";
    static constexpr float kSpacing = 0.04f;

    // The active appearing objects at and below `transformAnim`. A show first makes every
    // sprite of them invisible, so that none shows before its turn.
    void StartShow(engine::Transform& transformAnim);
    void StartHide(engine::Transform& transformAnim);

private:
    engine::Routine Sequence(std::vector<engine::Ref<AnimatableObject>> objects, bool show);
};

} // namespace rivulet::game
