/*
 * Converts between canvas units and pixels, and chooses which canvas paints. All conversions go
 * through ScaleFactor, so they agree only when given the same screen size. Canvases are enlisted
 * in their world while enabled; InDrawOrder filters and sorts that list, and LateUpdate hands the
 * sorted list to the painter.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasPainter.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {
namespace {

float Log2Ratio(float screen, float reference) {
    return reference > 0.0f ? std::log2(screen / reference) : 0.0f;
}

} // namespace

float Canvas::ScaleFactor(glm::vec2 screen) const {
    // A screen side of zero would give a logarithm of minus infinity, and RootRect and
    // ToCanvasPoint divide by the result.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averaging logarithms lets opposite ratios cancel: 720 x 1280 against 1280 x 720 at match 0.5
    // gives -0.83 and +0.83, so scale 1, where averaging the plain ratios would give 1.17.
    const float logScale = Log2Ratio(screen.x, referenceResolution.x) * (1.0f - match) +
                           Log2Ratio(screen.y, referenceResolution.y) * match;
    return std::exp2(logScale);
}

CanvasRect Canvas::RootRect(glm::vec2 screen) const {
    return {glm::vec2(0.0f), screen / ScaleFactor(screen)};
}

OverlayRect Canvas::ToScreen(const CanvasRect& rect, glm::vec2 screen) const {
    const float scale = ScaleFactor(screen);
    // Canvas y points up and pixel y down, so the top edge comes from max.y: at scale 2 on a
    // 720-pixel-high screen, y from 10 to 40 becomes 640 to 700.
    return {{rect.min.x * scale, screen.y - rect.max.y * scale},
            {rect.max.x * scale, screen.y - rect.min.y * scale}};
}

glm::vec2 Canvas::ToCanvasPoint(glm::vec2 pixel, glm::vec2 screen) const {
    const float scale = ScaleFactor(screen);
    return {pixel.x / scale, (screen.y - pixel.y) / scale};
}

bool Canvas::IsRoot() const {
    // Starts at the parent, so a second canvas on the same object does not stop this one from
    // being a root.
    for (GameObject* above = gameObject->ParentObject(); above; above = above->ParentObject())
        if (above->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.Enlisted<Canvas>();
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsRoot(); });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // Breaks ties by id, so the result does not depend on the order of the enlisted list.
        return a->InstanceId() < b->InstanceId();
    });
    return canvases;
}

void Canvas::OnEnable() {
    gameObject->GetWorld().Enlist(this);
}

void Canvas::OnDisable() {
    gameObject->GetWorld().Delist(this);
}

void Canvas::LateUpdate() {
    Overlay2D* overlay = Overlay2D::Current();
    if (!overlay) return;
    // Exactly one canvas paints them all, so sortOrder orders the whole overlay: the
    // oldest root canvas that is drawn this frame.
    const std::vector<Canvas*> canvases = InDrawOrder(gameObject->GetWorld());
    const auto oldest =
        std::min_element(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->InstanceId() < b->InstanceId(); });
    // The end check comes first because the list may be empty. A nested canvas is not in the list
    // and so stops here.
    if (oldest == canvases.end() || *oldest != this) return;
    CanvasPainter::Paint(canvases, *overlay, glm::vec2(Screen::Size()));
}

} // namespace rivulet::engine
