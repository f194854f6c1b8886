#pragma once
// A world with a camera looking down +z from z = -10, an input system, and helpers
// that feed it hand-built SDL events through the bridge, one frame at a time: the same
// path the window loop takes. Objects made with Piece() record the pointer callbacks
// they receive, tagged with their name.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>
#include <string>
#include <vector>

namespace rivulet::engine::testing {

class PointerLog : public Component {
public:
    explicit PointerLog(std::vector<std::string>& calls) : calls_(calls) {}
    void OnPointerDown(const PointerEventData& data) override { Record("down", data); }
    void OnPointerUp(const PointerEventData& data) override { Record("up", data); }
    void OnPointerClick(const PointerEventData& data) override { Record("click", data); }
    void OnPointerEnter(const PointerEventData& data) override { Record("enter", data); }
    void OnPointerExit(const PointerEventData& data) override { Record("exit", data); }

private:
    void Record(const char* what, const PointerEventData& data) {
        calls_.push_back(std::string(what) + " " + Name() +
                         (data.touchId ? " #" + std::to_string(data.touchId) : ""));
    }
    std::vector<std::string>& calls_;
};

class PointerScene {
public:
    PointerScene() {
        Screen::SetSize({1280, 720});
        GameObject* eye = GameObject::Create("camera");
        eye->transform.SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
    }

    // A unit box at `position` that logs its pointer callbacks.
    GameObject* Piece(const std::string& name, glm::vec3 position) {
        GameObject* piece = GameObject::Create(name);
        piece->transform.SetPosition(position);
        piece->AddComponent<BoxCollider>();
        piece->AddComponent<PointerLog>(calls);
        return piece;
    }
    // Where `world` shows on screen.
    glm::vec2 PixelOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    void Send(const SDL_Event& event) { bridge.Handle(event); }
    void Frame() { world.Step(1.0f / 60.0f); }

    void MouseDown(glm::vec2 pixel) { Send(MouseButton(SDL_MOUSEBUTTONDOWN, pixel)); }
    void MouseUp(glm::vec2 pixel) { Send(MouseButton(SDL_MOUSEBUTTONUP, pixel)); }
    void MouseMove(glm::vec2 pixel) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(pixel.x);
        event.motion.y = static_cast<int>(pixel.y);
        Send(event);
    }
    // A press and release at one spot, each in its own frame.
    void Tap(glm::vec2 pixel) {
        MouseDown(pixel);
        Frame();
        MouseUp(pixel);
        Frame();
    }
    void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 pixel) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = pixel.x / static_cast<float>(Screen::Width());
        event.tfinger.y = pixel.y / static_cast<float>(Screen::Height());
        Send(event);
    }
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        Send(event);
    }

    static SDL_Event MouseButton(Uint32 type, glm::vec2 pixel) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(pixel.x);
        event.button.y = static_cast<int>(pixel.y);
        return event;
    }

    World world;
    InputSystem input{world};
    SdlInputBridge bridge{input};
    Camera* camera = nullptr;
    std::vector<std::string> calls;
};

} // namespace rivulet::engine::testing
