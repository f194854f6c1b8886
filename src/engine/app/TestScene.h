#pragma once
// A built-in scene that shows every kind of thing the renderer draws, for screenshots
// and smoke tests before the game's own scenes exist: lit low-poly meshes casting a soft
// shadow on the ground, a transparent water sheet whose alpha comes from its vertex
// colours, a sprite, a 3D text, particles and an overlay text (the overlay UI's).
//
// Probes name world points whose look a picture check can rely on.

#include <glm/glm.hpp>

namespace rivulet::engine {

class SceneManager;

namespace TestScene {

inline constexpr const char* Name = "test";
inline constexpr const char* Title = "Rivulet";
inline constexpr const char* OverlayCaption = "Render test";

struct Probes {
    glm::vec3 litFace;      // the block's top, facing the light
    glm::vec3 darkFace;     // the block's side facing away from the light
    glm::vec3 shadow;       // ground deep inside the block's shadow
    glm::vec3 besideShadow; // ground in full light next to the shadow
    glm::vec3 textCenter;   // the middle of the 3D title
    // Canvas units from the top-left corner on the 1280 x 720 reference screen (scale by
    // width / 1280 on a 16:9 screen): where the overlay caption's text starts.
    glm::vec2 overlayCaption;
};

// Registers the scene under Name.
void Register(SceneManager& scenes);
Probes GetProbes();

} // namespace TestScene
} // namespace rivulet::engine
