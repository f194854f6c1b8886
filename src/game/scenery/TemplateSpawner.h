#pragma once
// Makes one copy of a template where it stands when it starts: the copy stands at the
// spawner's position, in the template's own rotation, as the spawner's child. Scenery uses
// it for things made from shared templates (the sheep).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class TemplateSpawner : public engine::Behaviour {
public:
    engine::ObjectTemplate objectTemplate;

    // The copy made at start; null before, and when the template is invalid.
    engine::GameObject* Spawned() const { return spawned_.get(); }

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> spawned_;
};

} // namespace rivulet::game
