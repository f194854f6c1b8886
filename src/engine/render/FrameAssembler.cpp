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

bool Drawable(const DrawItem& item) {
    return item.mesh && item.material && item.mesh->IsValid(item.subMesh) &&
           !item.mesh->Indices(item.subMesh).empty();
}

void SortOpaque(std::vector<DrawItem>& items) {
    // Grouping by shader and material keeps the backend's state changes few.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->Shader() != b.material->Shader()) return a.material->Shader() < b.material->Shader();
        return a.material->Id() < b.material->Id();
    });
}

CameraView CollectView(const Camera& camera, const std::vector<Renderer*>& renderers) {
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
    for (DrawItem& item : items) {
        if (!Drawable(item)) continue;
        item.viewDepth = glm::dot(item.worldBounds.Center() - view.position, view.forward);
        (item.material->IsTransparent() ? view.transparent : view.opaque).push_back(item);
    }
    SortOpaque(view.opaque);
    SortBackToFront(view.transparent);
    return view;
}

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

void SetUpShadows(RenderFrame& frame, const Light* sun) {
    const RenderSettings& settings = RenderSettings::Get();
    if (!settings.ShadowsEnabled() || !sun || !sun->CastsShadows() || frame.views.empty()) return;
    Bounds casters;
    Bounds receivers;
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
    frame.shadow.lightViewProjection = FitShadowProjection(casters, receivers, frame.light.direction);
    const glm::vec3 extent = casters.Size();
    frame.shadow.texelWorldSize =
        std::max({extent.x, extent.y, extent.z, 1e-3f}) * 1.5f / frame.shadow.mapSize;
}

} // namespace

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
    const glm::vec3 center = casters.Center();
    const glm::mat4 lightView = glm::lookAtLH(center - forward, center, up);

    const Bounds casterBox = casters.Transformed(lightView);
    Bounds depthBox = casterBox;
    depthBox.Encapsulate(receivers.Transformed(lightView));
    // A little room across the light so that soft edges are not cut at the map border.
    const float margin = std::max(casterBox.Size().x, casterBox.Size().y) * 0.05f + 0.05f;
    const glm::mat4 projection =
        glm::orthoLH_NO(casterBox.min.x - margin, casterBox.max.x + margin, casterBox.min.y - margin,
                        casterBox.max.y + margin, depthBox.min.z - 0.1f, depthBox.max.z + 0.1f);
    return projection * lightView;
}

RenderFrame Assemble(const World& world) {
    RenderFrame frame;
    frame.size = Screen::Size();
    const RenderSettings& settings = RenderSettings::Get();
    frame.ambientSky = settings.AmbientSky();
    frame.ambientGround = settings.AmbientGround();
    const Light* sun = Light::Sun(world);
    frame.light = LightOf(sun);

    const std::vector<Renderer*> renderers = Renderer::AllRenderers(world);
    for (const Camera* camera : Camera::AllCameras(world))
        frame.views.push_back(CollectView(*camera, renderers));
    SetUpShadows(frame, sun);
    return frame;
}

} // namespace rivulet::engine::FrameAssembler
