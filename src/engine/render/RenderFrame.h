#pragma once
// One frame as the render system assembled it, backend-neutral: what every camera sees,
// split into the opaque and the transparent pass, the light and its shadow setup, and
// the overlay. Backends draw it; the null backend only counts it; tests read it.
// Its pointers are valid until the world next changes.

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

class Overlay2D;

struct FrameLight {
    bool present = false;
    glm::vec3 direction{0.0f, -1.0f, 0.0f}; // the way the light travels
    glm::vec4 color{1.0f};                  // sRGB
    float intensity = 1.0f;
    float shadowStrength = 0.0f;
};

struct FrameShadow {
    bool enabled = false; // RenderSettings has shadows on, the light casts, something casts
    glm::mat4 lightViewProjection{1.0f};
    int mapSize = 2048;
    // World units covered by one shadow-map texel; scales the depth bias.
    float texelWorldSize = 0.01f;
    // The light's direction the fit was made for.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec4 clearColor{0.0f};
    CameraClear clear = CameraClear::SolidColor;
    std::vector<DrawItem> opaque;
    // Back to front: by material render queue, then sorting order, then farthest first.
    std::vector<DrawItem> transparent;
};

// What has to be drawn again. A frame that is not full keeps the last picture and draws
// only inside the rectangles: in `scene` the 3D views changed (and the overlay over them
// is laid again), in `overlay` only the overlay changed over a kept 3D picture.
struct FrameDamage {
    bool full = true;
    std::vector<PixelRect> scene;
    std::vector<PixelRect> overlay;

    bool Empty() const { return !full && scene.empty() && overlay.empty(); }
};

struct RenderFrame {
    glm::ivec2 size{0};
    glm::vec4 ambientSky{1.0f};
    glm::vec4 ambientGround{1.0f};
    FrameLight light;
    FrameShadow shadow;
    std::vector<DrawItem> shadowCasters;
    std::vector<CameraView> views;
    const Overlay2D* overlay = nullptr;
    FrameDamage damage;
    // Edge smoothing asked for by the render settings.
    bool smoothEdges = true;
};

} // namespace rivulet::engine
