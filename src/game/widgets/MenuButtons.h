#pragma once
// The menu's row of 3D buttons (cloud saves, sound, rate, left to right). Each slot holds
// its button when the feature behind it exists and is inactive otherwise. When it starts,
// the row moves along its own x so that the buttons present are centred where the row was
// laid out: without the cloud-saves button, sound and rate sit either side of the middle
// (0.9 along -x); a button alone stands in the middle.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class MenuButtons : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cloudSaves;
    engine::Ref<engine::GameObject> sound;
    engine::Ref<engine::GameObject> rate;

protected:
    void Start() override;
};

} // namespace rivulet::game
