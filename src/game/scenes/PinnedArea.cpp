/*
 * Converts a rectangle on a pinned control to shares of the picture: it picks the tall or wide
 * placement, finds the centre in view units and maps both corners.
 */
#include "game/scenes/PinnedArea.h"

#include "engine/core/GameObject.h"
#include "game/widgets/ViewAnchor.h"

#include <algorithm>

namespace rivulet::game {

ScreenArea PinnedArea(const ViewAnchor& anchor, glm::ivec2 pixels, glm::vec2 localMin, glm::vec2 localMax) {
    const ViewAnchor::Placement& placement = anchor.TallFor(pixels) ? anchor.tall : anchor.wide;
    const float aspect = static_cast<float>(pixels.x) / static_cast<float>(std::max(pixels.y, 1));
    const float reference = anchor.referenceSize;
    const glm::vec2 scale(anchor.transform->LocalScale());
    // View units at the reference size to shares of the picture, y running down.
    const auto share = [&](glm::vec2 view) {
        // With reference 5 and aspect 2, the view point (5, 2.5) becomes (0.75, 0.25).
        return glm::vec2(0.5f + view.x / (2.0f * reference * aspect), 0.5f - view.y / (2.0f * reference));
    };
    const glm::vec2 centre = placement.viewport * glm::vec2(reference * aspect, reference) + placement.offset;
    const glm::vec2 low = share(centre + localMin * scale);
    const glm::vec2 high = share(centre + localMax * scale);
    // Flipping y swaps the corners' order, so they are sorted again before clamping.
    return {glm::clamp(glm::min(low, high), 0.0f, 1.0f), glm::clamp(glm::max(low, high), 0.0f, 1.0f)};
}

} // namespace rivulet::game
