#pragma once
// A camera component: where the scene is seen from and how it is projected.
//
// The camera looks down its object's +z axis with +y up, in the world's left-handed
// axes. Screen points are drawable pixels with the origin at the top-left corner; the
// pixel size is the screen's (see Screen.h: the window's drawable, the screenshot size,
// or 1280 x 720 headless). Every setter marks a visual change.
//
// Cameras draw in order of Depth (lower first) into the same target; the one with the
// lowest depth that is active and enabled is Main().

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

class World;

enum class CameraClear {
    SolidColor, // colour and depth
    DepthOnly,  // draws over what earlier cameras drew
    Nothing,
};

class Camera : public Component {
public:
    ~Camera() override;

    // The active, enabled camera of the current world with the lowest Depth (the first
    // made among equals); null when there is none.
    static Camera* Main();
    // The active, enabled cameras of `world`, in drawing order.
    static std::vector<Camera*> AllCameras(const World& world);

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic);
    // Half the height of the view in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);

    // sRGB colour the view is cleared to (SolidColor).
    glm::vec4 BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(glm::vec4 color);
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear clear);
    float Depth() const { return depth_; }
    void SetDepth(float depth);
    // Whether the camera also renders a depth texture for effects that read it. Kept as
    // state; the GL backend's passes already have depth, so nothing extra is drawn.
    bool DepthTextureEnabled() const { return depthTexture_; }
    void SetDepthTextureEnabled(bool enabled);

    // Viewport in pixels, as known to the render layer (Screen::Size()).
    glm::ivec2 PixelSize() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the near plane through `pixel` (top-left origin), unit direction.
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    // x, y: the pixel (top-left origin) `world` projects to; z: its distance in front
    // of the camera along the view axis (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The inverse: x, y pixels, z the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    glm::vec4 backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear_ = CameraClear::SolidColor;
    float depth_ = 0.0f;
    bool depthTexture_ = false;
    uint64_t order_ = 0; // when it was last enabled, to order equal depths
};

} // namespace rivulet::engine
