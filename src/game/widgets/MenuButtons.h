#pragma once
// The menu's row of 3D buttons (sound, rate, cloud saves). Each slot holds its button when
// the feature behind it exists; without the cloud-saves button the row moves 0.9 units
// along its own -x so that the remaining buttons stay centred where the row was laid out.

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

    static constexpr float kShiftWithoutCloudSaves = 0.9f;

protected:
    void Start() override;
};

} // namespace rivulet::game
