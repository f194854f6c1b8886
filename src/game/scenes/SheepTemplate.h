#pragma once
// The sheep of the meadows: a woolly low-poly sheep with its walk and its grazing stance,
// driven by an animator whose parameters are "move" and "stop" (triggers) and
// "cycle_offset" (a float that shifts the walk's cycle). The walk carries the sheep forward
// along its own +z; standing, it lowers its head to graze.
//
// The sheep stands on its object's origin, nose towards +z, and casts no shadow into the
// shadow map: a soft spot on the ground moves with it instead.

#include "engine/core/Template.h"
#include "engine/render/AnimatorController.h"

#include <memory>

namespace rivulet::engine {
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game::SheepTemplate {

// How fast a walking sheep goes, in cells a second.
inline constexpr float kWalkSpeed = 0.28f;
// How far a sheep reaches from its origin, nose to tail.
inline constexpr float kHalfLength = 0.24f;

const engine::ObjectTemplate& Get();
// The state machine every sheep runs: "Stand" (grazing, the default) and "Walk".
const std::shared_ptr<engine::AnimatorController>& Controller();
// A sheep under `parent` at `localPosition`, turned `heading` degrees about the up axis.
engine::GameObject* Place(engine::Transform* parent, glm::vec3 localPosition, float heading,
                          float scale = 1.0f);

} // namespace rivulet::game::SheepTemplate
