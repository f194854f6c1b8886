#pragma once
// What renderers hand to the render system: one mesh part, one material, one placement.
// Pointers stay valid for the frame being drawn (their owners are components of the world).

#include "engine/render/Bounds.h"
#include "engine/render/PixelRect.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class Camera;
class Material;
class Mesh;
class Texture;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    // Replaces the material's "_MainTex" (a sprite's picture, a font's atlas); null: none.
    const Texture* mainTexture = nullptr;
    glm::mat4 model{1.0f};
    Bounds worldBounds;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;
    // Distance of the bounds' centre along the camera's view axis; set by the render
    // system, used to sort the transparent pass back to front.
    float viewDepth = 0;
    // The renderer that made the item: with the item's place among that renderer's items
    // it names the item from one frame to the next.
    const void* owner = nullptr;
    // Where the bounds land on the screen for the view being drawn (the whole screen when
    // they reach behind the camera); set by the render system, used to skip items outside
    // the part of the picture being drawn.
    PixelRect screenRect;
};

// The camera a frame is being collected for; billboards face it.
struct ViewContext {
    const Camera* camera = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

} // namespace rivulet::engine
