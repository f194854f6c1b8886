#include "game/camera/CameraFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game {
namespace {

// Frames between OnEnable and OnDisable, of every world, oldest first.
std::vector<CameraFrame*>& EnabledFrames() {
    static std::vector<CameraFrame*> frames;
    return frames;
}

using Shape = std::vector<glm::vec2>;

// Where the shapes' points stand in the camera's view plane: x right, y up, from the view's
// centre.
std::vector<Shape> OnViewPlane(const FrameSpec& spec, glm::vec3 eye, glm::quat rotation) {
    const glm::quat toView = glm::inverse(rotation);
    std::vector<Shape> placed;
    for (const std::vector<glm::vec3>& shape : spec.shapes) {
        Shape& onPlane = placed.emplace_back();
        for (const glm::vec3& point : shape)
            onPlane.push_back(glm::vec2(toView * (point - eye)));
    }
    return placed;
}

// The rectangle around a shape on a picture of `aspect` at orthographic size `size`.
ScreenArea AreaAt(const Shape& placed, float aspect, float size) {
    ScreenArea area{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2 point : placed) {
        const glm::vec2 at{0.5f + point.x / (2.0f * size * aspect), 0.5f - point.y / (2.0f * size)};
        area.min = glm::min(area.min, at);
        area.max = glm::max(area.max, at);
    }
    return area;
}

bool Fits(const std::vector<Shape>& placed, const FrameSpec& spec, float aspect, float size) {
    const float low = spec.margin;
    const float high = 1.0f - spec.margin;
    for (const Shape& shape : placed) {
        if (shape.empty()) continue;
        const ScreenArea area = AreaAt(shape, aspect, size);
        if (area.min.x < low || area.min.y < low || area.max.x > high || area.max.y > high) return false;
        if (std::any_of(spec.keepClear.begin(), spec.keepClear.end(),
                        [&area](const ScreenArea& clear) { return area.Overlaps(clear); }))
            return false;
    }
    return true;
}

} // namespace

// ---- the frame ----

CameraFrame* CameraFrame::Current(const engine::World& world) {
    const std::vector<CameraFrame*>& frames = EnabledFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (&(*it)->gameObject->GetWorld() == &world) return *it;
    return nullptr;
}

CameraFrame::~CameraFrame() {
    std::erase(EnabledFrames(), this);
}

void CameraFrame::OnEnable() {
    EnabledFrames().push_back(this);
    Changed();
}

void CameraFrame::OnDisable() {
    std::erase(EnabledFrames(), this);
}

// ---- the fit ----

float FitOrthographicSize(const FrameSpec& spec, glm::vec3 eye, glm::quat rotation, float aspect,
                          float least) {
    if (spec.shapes.empty() || aspect <= 0.0f || spec.margin >= 0.5f) return least;
    const std::vector<Shape> placed = OnViewPlane(spec, eye, rotation);
    // Inside the margins on its own the size is a matter of the farthest point.
    const float inner = 1.0f - 2.0f * spec.margin;
    float low = least;
    for (const Shape& shape : placed)
        for (const glm::vec2 point : shape)
            low = std::max({low, std::abs(point.x) / (aspect * inner), std::abs(point.y) / inner});
    if (Fits(placed, spec, aspect, low)) return low;
    // The keep-clear areas: a larger size draws the points closer to the middle.
    float high = low;
    constexpr int kMostDoublings = 8;
    for (int i = 0; i < kMostDoublings && !Fits(placed, spec, aspect, high); ++i)
        high *= 2.0f;
    if (!Fits(placed, spec, aspect, high)) return high;
    constexpr int kHalvings = 32;
    for (int i = 0; i < kHalvings; ++i) {
        const float middle = (low + high) * 0.5f;
        (Fits(placed, spec, aspect, middle) ? high : low) = middle;
    }
    return high;
}

} // namespace rivulet::game
