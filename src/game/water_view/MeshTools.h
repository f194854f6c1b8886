#pragma once
// Holds a mesh on an object, for setup scripts that pass one around.

#include "engine/core/Behaviour.h"

#include <memory>

namespace rivulet::engine {
class Mesh;
}

namespace rivulet::game {

class MeshTools : public engine::Behaviour {
public:
    std::shared_ptr<engine::Mesh> mesh;
};

} // namespace rivulet::game
