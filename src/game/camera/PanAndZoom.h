#pragma once
// Lets the player nudge the view during play: two fingers pinch (or the mouse wheel turns)
// to zoom a little, one finger drags the camera a little. Both stay tightly bounded around
// the framing the camera controller set up, so the board never leaves the view. Acts only while the level
// scene ("LevelScene") is the active scene. Taps on pieces are not handled here.
//
// Pinch: the size follows the change of the fingers' distance and is held within
// currentOrtSize - 1 .. + 0.5. Drag: only a touch that moved more than 10 pixels this
// frame along x or y moves the camera, against the finger, within 1 unit of where the
// camera stood when this component started. Wheel: a plain notch away from the player
// zooms in by kWheelZoomPerStep, towards the player out, within the same band; not while
// a dialog or a panel is up (Ctrl+wheel comes as a pinch).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

namespace rivulet::engine {
class Camera;
}

namespace rivulet::game {

class CameraMan;

class PanAndZoom : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;
    // For its currentOrtSize, which the pinch band follows.
    engine::Ref<CameraMan> cameraMan;
    // Kept for perspective cameras; the orthographic camera does not use it.
    float perspectiveZoomSpeed = 0.01f;
    // Speed factor of both the pinch and the drag.
    float orthoZoomSpeed = 1.0f;
    // The camera's local position when this component started.
    glm::vec3 stockCameraPos{0.0f};

    static constexpr float kZoomInBand = 1.0f;
    static constexpr float kZoomOutBand = 0.5f;
    static constexpr float kPanBand = 1.0f;
    // Pixels per frame a finger must move before it drags; slower is a tap or a rest.
    static constexpr float kDragThreshold = 10.0f;
    // Fingers closer than this (pixels) give no zoom; the band still holds.
    static constexpr float kMinPinchDistance = 0.5f;
    // Orthographic size per wheel notch: the whole band in a handful of notches, the same
    // at any frame rate.
    static constexpr float kWheelZoomPerStep = 0.25f;

protected:
    void Start() override;
    void Update() override;

private:
    void Pinch(const engine::Touch& first, const engine::Touch& second);
    void Drag(const engine::Touch& touch);
    void Wheel(float steps);
    // Sets the view's size held to the band around the current framing.
    void ZoomTo(float size);
};

} // namespace rivulet::game
