/*
 * Assemble drives the work in a fixed order: settings and sun first, then a CameraView per camera,
 * and the shadow setup last, because that step reads the frame's light direction and the first
 * view's opaque list. CollectView gathers items from the renderers, drops those that cannot be
 * drawn, and gives the rest a depth and a screen rectangle before sorting them. The shadow fit
 * works as a pair: ShadowFitHolds tests the previous frame's matrix, and FitShadowProjection
 * computes a new one when it fails. Nothing is remembered here between frames; the caller hands
 * the previous FrameShadow back in.
 */
#include "engine/render/FrameAssembler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace rivulet::engine::FrameAssembler {
namespace {

ViewContext ContextFor(const Camera& camera) {
    ViewContext context;
    context.camera = &camera;
    context.position = camera.transform->Position();
    context.right = camera.transform->Right();
    context.up = camera.transform->Up();
    context.forward = camera.transform->Forward();
    return context;
}

// The sorts and the transparency test dereference the material without checking, so items lacking
// one must be dropped here first. The null tests come before the mesh calls for the same reason.
bool Drawable(const DrawItem& item) {
    return item.mesh && item.material && item.mesh->IsValid(item.subMesh) &&
           item.mesh->IndexCount(item.subMesh) > 0;
}

void SortOpaque(std::vector<DrawItem>& items) {
    // Grouping by shader and material keeps the backend's state changes few.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Items that share shader and material compare equal, and the stable sort leaves them in
        // the order they were collected.
        if (a.material->Shader() != b.material->Shader()) return a.material->Shader() < b.material->Shader();
        return a.material->Id() < b.material->Id();
    });
}

CameraView CollectView(const Camera& camera, const std::vector<Renderer*>& renderers, glm::ivec2 size) {
    CameraView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.position = camera.transform->Position();
    view.forward = camera.transform->Forward();
    view.clearColor = camera.BackgroundColor();
    view.clear = camera.ClearFlags();

    const ViewContext context = ContextFor(camera);
    std::vector<DrawItem> items;
    for (Renderer* renderer : renderers)
        renderer->CollectDrawItems(context, items);
    const glm::mat4 viewProjection = view.projection * view.view;
    for (DrawItem& item : items) {
        if (!Drawable(item)) continue;
        // Depth runs along the view direction, not straight from the eye. Looking along +z from z
        // = -10, a box centred at z = 5 gets 15 however far it is to the side; a centre behind the
        // camera gets a negative depth.
        item.viewDepth = glm::dot(item.worldBounds.Center() - view.position, view.forward);
        item.screenRect = ScreenRectOf(item.worldBounds, viewProjection, size);
        (item.material->IsTransparent() ? view.transparent : view.opaque).push_back(item);
    }
    SortOpaque(view.opaque);
    SortBackToFront(view.transparent);
    return view;
}

// Without a sun the FrameLight keeps its defaults. A sun that casts no shadows reports strength 0,
// whatever its own setting says.
FrameLight LightOf(const Light* sun) {
    FrameLight light;
    if (!sun) return light;
    light.present = true;
    light.direction = glm::normalize(sun->Direction());
    light.color = sun->Color();
    light.intensity = sun->Intensity();
    light.shadowStrength = sun->CastsShadows() ? sun->ShadowStrength() : 0.0f;
    return light;
}

// Needs `frame.light` and `frame.views` filled in. An early return leaves `frame.shadow` as it was
// constructed, without setting `enabled`.
void SetUpShadows(RenderFrame& frame, const Light* sun, const FrameShadow* previous) {
    const RenderSettings& settings = RenderSettings::Get();
    if (!settings.ShadowsEnabled() || !sun || !sun->CastsShadows() || frame.views.empty()) return;
    Bounds casters;
    Bounds receivers;
    // The first camera decides the shadows for the whole frame, and transparent items neither cast
    // nor widen the fit.
    for (const DrawItem& item : frame.views.front().opaque) {
        if (item.castShadows) {
            frame.shadowCasters.push_back(item);
            casters.Encapsulate(item.worldBounds);
        }
        if (item.receiveShadows) receivers.Encapsulate(item.worldBounds);
    }
    if (casters.Empty()) return;
    frame.shadow.enabled = true;
    frame.shadow.mapSize = settings.ShadowMapSize();
    frame.shadow.lightDirection = frame.light.direction;
    // The direction is compared exactly, so the slightest turn of the light forces a new fit. A
    // different map size does too, since the stored texel size would no longer match.
    if (previous && previous->enabled && previous->mapSize == frame.shadow.mapSize &&
        previous->lightDirection == frame.light.direction &&
        ShadowFitHolds(previous->lightViewProjection, casters, receivers)) {
        frame.shadow.lightViewProjection = previous->lightViewProjection;
        frame.shadow.texelWorldSize = previous->texelWorldSize;
        return;
    }
    frame.shadow.lightViewProjection = FitShadowProjection(casters, receivers, frame.light.direction);
    const glm::vec3 extent = casters.Size();
    // An estimate from the longest side of the casters' world box: 10 units on a 1000-texel map
    // give 10 * 1.5 / 1000 = 0.015. The 1e-3 floor keeps the size above zero for a single point.
    frame.shadow.texelWorldSize =
        std::max({extent.x, extent.y, extent.z, 1e-3f}) * 1.5f / frame.shadow.mapSize;
}

} // namespace

// Projects the eight corners of the box and takes the rectangle around them. The side tests use
// clip space, before the divide, so they also count corners behind the eye.
PixelRect ScreenRectOf(const Bounds& bounds, const glm::mat4& viewProjection, glm::ivec2 size) {
    const PixelRect screen = PixelRect::Of(size);
    if (bounds.Empty()) return {};
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    int left = 0, right = 0, below = 0, above = 0, behind = 0;
    // The bits of `corner` pick min or max per axis: 5 is binary 101, so it takes max x, min y and
    // max z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point{corner & 1 ? bounds.max.x : bounds.min.x,
                              corner & 2 ? bounds.max.y : bounds.min.y,
                              corner & 4 ? bounds.max.z : bounds.min.z};
        const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
        // Counted per side: a box is outside only when all its corners are beyond one plane.
        left += clip.x < -clip.w;
        right += clip.x > clip.w;
        below += clip.y < -clip.w;
        above += clip.y > clip.w;
        // Dividing by a w near zero or below would blow the point up or mirror it, so such corners
        // stay out of `low` and `high`.
        if (clip.w <= 1e-5f) {
            ++behind;
            continue;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Must precede the `behind > 0` test, or a box wholly behind the eye would claim the whole
    // picture.
    if (left == 8 || right == 8 || below == 8 || above == 8 || behind == 8) return {};
    if (behind > 0) return screen;
    const glm::vec2 pixels(size);
    // Normalised device y runs up, pixel rows run down.
    const glm::vec2 topLeft{(low.x * 0.5f + 0.5f) * pixels.x, (0.5f - high.y * 0.5f) * pixels.y};
    const glm::vec2 bottomRight{(high.x * 0.5f + 0.5f) * pixels.x, (0.5f - low.y * 0.5f) * pixels.y};
    // Clamped while still float, because a corner far off screen could exceed the int range. On a
    // 100-pixel width, x from -0.5 to 0.5 maps to 25 and 75 and is widened to 24 and 76.
    const PixelRect rect{glm::ivec2(glm::floor(glm::max(topLeft, glm::vec2(-1.0f)))) - 1,
                         glm::ivec2(glm::ceil(glm::min(bottomRight, pixels + 1.0f))) + 1};
    return rect.Clipped(screen);
}

// Depth decides only between items of equal queue and sorting order, so `viewDepth` must be set
// beforehand. Full ties keep their order.
void SortBackToFront(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });
}

glm::mat4 FitShadowProjection(const Bounds& casters, const Bounds& receivers, glm::vec3 direction) {
    const glm::vec3 forward = glm::normalize(direction);
    // Any up that is not parallel to the light will do; the map is square anyway.
    const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits one unit before the centre, so part of the casters may lie behind it. That does
    // no harm: the projection is orthographic and its near plane comes from the box, negative if
    // need be.
    const glm::vec3 center = casters.Center();
    const glm::mat4 lightView = glm::lookAtLH(center - forward, center, up);

    const Bounds casterBox = casters.Transformed(lightView);
    Bounds depthBox = casterBox;
    depthBox.Encapsulate(receivers.Transformed(lightView));
    // A little room across the light so that soft edges are not cut at the map border.
    const float margin = std::max(casterBox.Size().x, casterBox.Size().y) * 0.05f + 0.05f;
    // Along the light the room is free (depth precision is plenty): a caster that lifts
    // or sinks a little still fits, so the fit need not change while pieces turn.
    const float depthRoom = std::max(depthBox.Size().z * 0.25f, 1.0f);
    // For casters 10 by 4 across the light the margin is 10 * 0.05 + 0.05 = 0.55 on each side. A
    // depth box 8 deep gets 2 more at both ends; one shallower than 4 gets the minimum of 1.
    const glm::mat4 projection =
        glm::orthoLH_NO(casterBox.min.x - margin, casterBox.max.x + margin, casterBox.min.y - margin,
                        casterBox.max.y + margin, depthBox.min.z - depthRoom, depthBox.max.z + depthRoom);
    return projection * lightView;
}

// The boxes are measured in the old fit's clip space, where the map spans -1 to 1 and is 2 wide; a
// size of 1 is therefore half the map. Receivers are tested for depth alone, matching how the fit
// is made.
bool ShadowFitHolds(const glm::mat4& lightViewProjection, const Bounds& casters, const Bounds& receivers) {
    const Bounds casterBox = casters.Transformed(lightViewProjection);
    Bounds depthBox = casterBox;
    depthBox.Encapsulate(receivers.Transformed(lightViewProjection));
    const bool inside = casterBox.min.x >= -1.0f && casterBox.max.x <= 1.0f && casterBox.min.y >= -1.0f &&
                        casterBox.max.y <= 1.0f && depthBox.min.z >= -1.0f && depthBox.max.z <= 1.0f;
    // A fit much larger than the casters wastes the map's texels on nothing.
    const glm::vec3 size = casterBox.Size();
    return inside && std::max(size.x, size.y) >= 1.0f;
}

RenderFrame Assemble(const World& world, const FrameShadow* previous) {
    RenderFrame frame;
    frame.size = Screen::Size();
    const RenderSettings& settings = RenderSettings::Get();
    frame.ambientSky = settings.AmbientSky();
    frame.ambientGround = settings.AmbientGround();
    const Light* sun = Light::Sun(world);
    frame.light = LightOf(sun);

    const std::vector<Renderer*> renderers = Renderer::AllRenderers(world);
    for (const Camera* camera : Camera::AllCameras(world))
        frame.views.push_back(CollectView(*camera, renderers, frame.size));
    SetUpShadows(frame, sun, previous);
    return frame;
}

} // namespace rivulet::engine::FrameAssembler
