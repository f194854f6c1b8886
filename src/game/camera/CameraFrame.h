#pragma once
// What the scene on show asks the camera to keep in view: world points (the board with its
// ring and the mode panel beside it, the chapter's path of level buttons) that must fall
// inside the picture with a margin on every side, clear of the screen areas that the
// overlay and the controls pinned to the view take. The camera controller fits its sizes to
// the frame whenever the window's size or shape, or the frame, changes (CameraMan).
//
// The scene's builder puts one on an object of the scene and tells it what to describe; the
// last one enabled in a world counts. Sections: the description, the frame, the fit.

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace rivulet::engine {
class World;
}

namespace rivulet::game {

// ---- the description ----

// A part of the picture in fractions of it: (0, 0) its top left corner, (1, 1) its bottom
// right, as pixels run.
struct ScreenArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Overlaps(const ScreenArea& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

struct FrameSpec {
    // Each shape is a set of points (a box's corners); the rectangle around each shape's
    // points on the picture stays inside the margins and out of the keep-clear areas.
    std::vector<std::vector<glm::vec3>> shapes;
    // Kept free on every side, as a share of the picture's width and height.
    float margin = 0.04f;
    std::vector<ScreenArea> keepClear;
};

// ---- the frame ----

class CameraFrame : public engine::Behaviour {
public:
    ~CameraFrame() override;

    // The camera size of the situation the frame belongs to (CameraMan::kLevelSize or
    // kMenuSize) before the screen's factor: the frame only ever widens that view.
    float situationSize = 0.0f;
    // What to keep in view on a picture of `pixels`.
    std::function<FrameSpec(glm::ivec2 pixels)> describe;

    // The content moved or changed: the camera fits it again in its next frame.
    void Changed() { ++version_; }
    uint64_t Version() const { return version_; }

    // The frame that counts in `world`: the last one enabled; null when there is none.
    static CameraFrame* Current(const engine::World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t version_ = 0;
};

// ---- the fit ----

// The smallest orthographic size, `least` or more, at which a camera at `eye` turned by
// `rotation` shows every shape of `spec` inside the margins of a picture of `aspect` (width
// over height), clear of every keep-clear area. A frame that no
// reasonable size keeps clear (an area over the view's middle) ends at the largest size tried.
float FitOrthographicSize(const FrameSpec& spec, glm::vec3 eye, glm::quat rotation, float aspect,
                          float least);

} // namespace rivulet::game
