#pragma once
// Marks an object that exists only for development (a frame-time readout, a test marker):
// it deactivates its object as soon as it is made, so players never meet it. A developer who
// wants such objects sets RIVULET_DEVELOPMENT=1 in the environment.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class DeactivateInRelease : public engine::Behaviour {
public:
    // Whether development objects stay active in this run.
    static bool KeepsDevelopmentObjects();

protected:
    void Awake() override;
};

} // namespace rivulet::game
