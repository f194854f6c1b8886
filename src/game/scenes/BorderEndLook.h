#pragma once
// Dresses a border end piece as what the board made of it: a spring where its outer end is
// the level's source, an outlet where it is an outlet. The board marks the ends while it
// builds (by which end lies farther out), so the choice waits for the piece's start, and the
// decoration is turned to stand at whichever end was marked.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class BorderEndLook : public engine::Behaviour {
public:
    // Both decorations are built facing the piece's R180 end and start hidden; set in the
    // template.
    engine::Ref<engine::GameObject> spring;
    engine::Ref<engine::GameObject> outlet;

    // Shows the decoration the exits' marks call for (none for an unmarked piece).
    void Dress();

protected:
    void Start() override;
};

} // namespace rivulet::game
