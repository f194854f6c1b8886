/*
 * Gives render tests a fresh world, driven by a headless runner on a 1280 x 720 screen. The
 * helpers put a camera or a box into it. A test then steps the runner and reads the last frame, or
 * asks a renderer directly for its draw items. Render settings are global, so the fixture resets
 * them when each test ends.
 */
#pragma once
// A world with a headless render system, and helpers to build the few objects the
// render tests need.

#include "engine/app/HeadlessRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace rivulet::engine::testing {

class RenderTestWorld : public ::testing::Test {
protected:
    RenderTestWorld() { Screen::SetSize({1280, 720}); }
    ~RenderTestWorld() override { RenderSettings::Get().Reset(); }

    // A perspective camera at `position` looking at `target`.
    Camera* AddCamera(glm::vec3 position = {0, 0, -10}, glm::vec3 target = {0, 0, 0}) {
        GameObject* object = GameObject::Create("Camera");
        object->transform.SetPosition(position);
        // The left-handed form turns +Z towards the target, so the default camera at z -10 looking
        // at the origin gets no rotation. The two points must differ, and the view must not be
        // straight up or down.
        object->transform.SetRotation(
            glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
        return object->AddComponent<Camera>();
    }

    MeshRenderer* AddBox(const char* name, glm::vec3 position, std::shared_ptr<Material> material = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->transform.SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box(glm::vec3(1.0f)));
        auto* renderer = object->AddComponent<MeshRenderer>();
        if (material) renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Material> Transparent(const char* name) {
        auto material = std::make_shared<Material>(ShaderKind::Lit, name);
        material->SetBlend(BlendMode::Transparent);
        return material;
    }

    // Declared before the runner, which holds on to it and must be destroyed first.
    World world;
    HeadlessRunner runner{world};
};

} // namespace rivulet::engine::testing
