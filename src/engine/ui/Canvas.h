#pragma once
// The root of an overlay UI tree, drawn over the 3D scene in screen space.
//
// Layout works in canvas units at a reference resolution and is scaled to the screen,
// so one layout reads the same at 1280 x 720 and at 720 x 1280:
//   scale = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), match)
// match 0 follows the width, 1 the height, 0.5 balances both. The canvas rectangle is
// the screen divided by the scale, so anchored elements follow the screen's edges as it
// changes. Layout is recomputed from Screen::Size() whenever it is needed, so a resize
// takes effect on the next frame with nothing to invalidate.
//
// Canvases draw and take pointers in order of sortOrder (higher on top), then of
// creation. Inside a canvas, later siblings draw over earlier ones and children over
// parents; the topmost element under a pointer receives it. A Canvas below another
// canvas's object is not a canvas of its own, only an element of the outer one.
//
// Painting: every frame, in LateUpdate after the game's own LateUpdates (so the frame's
// animations are in), the oldest drawn canvas paints every canvas of its world into
// Overlay2D::Current(), in the order above.

#include "engine/core/Component.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/CanvasRect.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

class World;

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Later than any gameplay component, so the frame's changes are painted.
    static constexpr int PaintOrder = 1'000'000;
    int ExecutionOrder() const override { return PaintOrder; }

    // Pixels per canvas unit on a screen of `screen` pixels. A reference side of zero
    // or less counts as the screen's own, so a bad setting gives scale 1, never infinity.
    float ScaleFactor(glm::vec2 screen) const;
    // The canvas rectangle in canvas units on that screen.
    CanvasRect RootRect(glm::vec2 screen) const;

    // Canvas units to pixels (top-left origin) and back.
    OverlayRect ToScreen(const CanvasRect& rect, glm::vec2 screen) const;
    glm::vec2 ToCanvasPoint(glm::vec2 pixel, glm::vec2 screen) const;

    // The root canvases of `world` that are active and enabled, bottom first.
    static std::vector<Canvas*> InDrawOrder(const World& world);
    // Whether this canvas is a root (no canvas above its object).
    bool IsRoot() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

} // namespace rivulet::engine
