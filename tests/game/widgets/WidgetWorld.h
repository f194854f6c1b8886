#pragma once
// A headless world for the widget and menu tests: a fresh data folder, an input system
// fed through its raw entry points, and an orthographic camera looking down +z from
// z = -10 at the origin, so that an object at (x, y, 0) shows at PixelOf(x, y).

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/services/localisation/LanguageManager.h"
#include "support/TestWorld.h"

#include <glm/glm.hpp>

namespace rivulet::testing {

class WidgetWorld : public TestWorld {
public:
    WidgetWorld() {
        engine::Screen::SetSize({1280, 720});
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->transform.SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        game::LanguageManager::Instance().ChangeLanguage("en");
    }

    glm::vec2 PixelOf(glm::vec3 point) const { return glm::vec2(camera->WorldToScreenPoint(point)); }

    // A press and a release, each followed by a frame.
    void Press(glm::vec2 pixel) {
        input.MouseMoved(pixel);
        input.MouseButton(true, pixel);
        Step();
    }
    void Release(glm::vec2 pixel) {
        input.MouseButton(false, pixel);
        Step();
    }
    void Tap(glm::vec2 pixel) {
        Press(pixel);
        Release(pixel);
    }

    engine::InputSystem input{world};
    engine::Camera* camera = nullptr;
};

} // namespace rivulet::testing
