#pragma once
// The pointer the tutorial and the hint show: a hand that taps twice on the piece to turn,
// with sparkles where the finger lands. The pointer's root carries the sparkles and the tap
// animation; the hand is its child "Hand".
//
// The root stands one unit along its own x axis from the piece, and its x axis points at the
// camera, so on screen (the board's camera is orthographic) the finger lands right on the
// piece and the hand is never hidden behind the board. Between taps the hand is clear.

#include <glm/vec3.hpp>
#include <memory>

namespace rivulet::engine {
class Animation;
class Camera;
class GameObject;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game::TutorialPointer {

inline constexpr const char* kHandName = "Hand";
// When the finger touches the piece, in seconds into the tap animation.
inline constexpr float kFirstTouch = 0.45f;
inline constexpr float kSecondTouch = 1.05f;
inline constexpr float kTapLength = 1.7f;

struct Parts {
    engine::GameObject* root = nullptr;
    engine::ParticleSystem* sparkles = nullptr; // on the root
    engine::Animation* tap = nullptr;           // on the root
    engine::SpriteRenderer* hand = nullptr;     // on the child "Hand", clear until it taps
};

// Builds the pointer in the scene being built, under `parent` when given.
Parts Build(engine::Transform* parent = nullptr);

// Turns the pointer's x axis towards `camera` (kept as it is without one), then stands it at
// `target` moved one unit along that axis.
void Place(engine::Transform& pointer, glm::vec3 target, const engine::Camera* camera);

// The hand picture: an index finger pointing up, its tip at the sprite's pivot.
std::shared_ptr<engine::Sprite> HandSprite();

} // namespace rivulet::game::TutorialPointer
