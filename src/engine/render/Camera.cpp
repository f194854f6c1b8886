/*
 * Keeps a list of enabled cameras across all worlds and converts between world space and screen
 * pixels. OnEnable and OnDisable maintain the list; AllCameras filters it by world and sorts it,
 * and Main takes the front of that result. The conversions all go through the view and projection
 * matrices, which are computed afresh on each call from the object's placement, the lens settings
 * and the current screen size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace rivulet::engine {
namespace {

// Cameras between OnEnable and OnDisable, of every world.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Numbers start at 1 and are never reused, so a camera that is disabled and enabled again moves
// behind others of equal depth.
uint64_t NextEnableOrder() {
    static uint64_t next = 0;
    return ++next;
}

// Pixel y grows downwards and NDC y upwards, hence the flip: at 1280 x 720, pixel (0, 0) becomes
// (-1, 1) and (640, 360) becomes (0, 0).
glm::vec2 PixelToNdc(glm::vec2 pixel, glm::ivec2 size) {
    return {2.0f * pixel.x / static_cast<float>(size.x) - 1.0f,
            1.0f - 2.0f * pixel.y / static_cast<float>(size.y)};
}

glm::vec3 Unproject(const glm::mat4& inverseViewProjection, glm::vec3 ndc) {
    const glm::vec4 world = inverseViewProjection * glm::vec4(ndc, 1.0f);
    // The inverse of a perspective matrix leaves w different from 1; dividing by it gives the
    // actual point.
    return glm::vec3(world) / world.w;
}

} // namespace

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    const std::vector<Camera*> cameras = AllCameras(*world);
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::AllCameras(const World& world) {
    std::vector<Camera*> cameras;
    for (Camera* camera : EnabledCameras())
        if (&camera->gameObject->GetWorld() == &world && camera->IsActiveAndEnabled())
            cameras.push_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->order_ < b->order_;
    });
    return cameras;
}

Camera::~Camera() {
    // Keeps a dangling pointer out of the list if the camera is destroyed while still in it; when
    // OnDisable has already removed it, this does nothing.
    std::erase(EnabledCameras(), this);
}

void Camera::OnEnable() {
    order_ = NextEnableOrder();
    EnabledCameras().push_back(this);
    Changed();
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
    Changed();
}

void Camera::Changed() {
    // Without an object there is no world to mark, so a setter then only stores its value.
    if (gameObject) gameObject->GetWorld().MarkVisualChange();
}

void Camera::SetOrthographic(bool orthographic) {
    orthographic_ = orthographic;
    Changed();
}

void Camera::SetOrthographicSize(float size) {
    orthographicSize_ = size;
    Changed();
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f);
    Changed();
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // The near plane must be above zero for the perspective matrix, and far is limited against the
    // adjusted near, so the depth range cannot be empty or reversed.
    near_ = std::max(nearPlane, 1e-4f);
    far_ = std::max(farPlane, near_ + 1e-3f);
    Changed();
}

void Camera::SetBackgroundColor(glm::vec4 color) {
    backgroundColor_ = color;
    Changed();
}

void Camera::SetClearFlags(CameraClear clear) {
    clear_ = clear;
    Changed();
}

void Camera::SetDepth(float depth) {
    depth_ = depth;
    Changed();
}

void Camera::SetDepthTextureEnabled(bool enabled) {
    depthTexture_ = enabled;
}

glm::ivec2 Camera::PixelSize() const {
    return Screen::Size();
}

float Camera::Aspect() const {
    const glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale on the camera's object must not squash the view, so only placement counts.
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), transform->Position()) * glm::mat4_cast(transform->Rotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic_) {
        const float halfHeight = orthographicSize_;
        // With size 5 at 1280 x 720 the view is 10 units high and about 17.8 wide.
        const float halfWidth = halfHeight * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    const glm::vec2 ndc = PixelToNdc(pixel, PixelSize());
    // NDC depth runs from -1 at the near plane to 1 at the far plane, matching the _NO projections
    // above.
    const glm::vec3 nearPoint = Unproject(inverse, {ndc, -1.0f});
    const glm::vec3 farPoint = Unproject(inverse, {ndc, 1.0f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0.0f ? clip.w : 1e-6f);
    const glm::vec2 size = PixelSize();
    const float distance = glm::dot(world - transform->Position(), transform->Forward());
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, distance};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = transform->Forward();
    // The ray starts on the near plane, while screen.z counts from the camera along its forward
    // axis. The difference is divided by the cosine between ray and axis: with near 0.3, z = 10
    // and a cosine of 0.8, the point lies (10 - 0.3) / 0.8 = 12.125 along the ray.
    const float startDistance = glm::dot(ray.origin - transform->Position(), forward);
    const float along = glm::dot(ray.direction, forward);
    return ray.GetPoint((screen.z - startDistance) / along);
}

} // namespace rivulet::engine
