#pragma once
// The screen-space draw list of the overlay UI.
//
// The UI fills it every frame, during Update or LateUpdate; the render system clears
// it at the start of each frame (before any Update) and draws it at the end of the
// frame, after the 3D scene, in submission order, alpha-blended, with no depth test.
// Between frames it keeps what was drawn, so headless tests can read it.
// A list equal to the last drawn one costs no redraw; any difference counts as a visual
// change, so the UI need not mark changes itself.
//
// Coordinates are drawable pixels with the origin at the top-left corner (see Screen).
// Colours are sRGB with straight (not premultiplied) alpha.

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rivulet::engine {

struct OverlayRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
    }
    bool operator==(const OverlayRect&) const = default;
};

struct OverlayQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Texture coordinates, (0,0) the texture's top-left corner.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // Multiplies the texture; the quad's whole colour when there is no texture.
    glm::vec4 color{1.0f};
    // Null: a plain coloured quad.
    std::shared_ptr<const Texture> texture;
    // Pixels outside it are not drawn; absent: the whole screen.
    std::optional<OverlayRect> clip;

    bool operator==(const OverlayQuad&) const = default;
};

class Overlay2D {
public:
    // The overlay of the running render system, or null when nothing draws one (plain
    // unit tests without a render system).
    static Overlay2D* Current();

    void AddQuad(const OverlayQuad& quad) { quads_.push_back(quad); }
    // A plain rectangle.
    void AddRect(OverlayRect rect, glm::vec4 color, std::optional<OverlayRect> clip = std::nullopt);
    // One line or several ('\n'); `topLeft` is the corner of the first line's box for
    // Left alignment, the top centre for Center, the top-right corner for Right.
    void AddText(const Font& font, std::string_view utf8, glm::vec2 topLeft, float pixelSize, glm::vec4 color,
                 TextAlignment alignment = TextAlignment::Left,
                 std::optional<OverlayRect> clip = std::nullopt);

    const std::vector<OverlayQuad>& Quads() const { return quads_; }
    bool Empty() const { return quads_.empty(); }
    void Clear() { quads_.clear(); }

    bool operator==(const Overlay2D& other) const { return quads_ == other.quads_; }

private:
    friend class RenderSystem;
    // The render system names its overlay here while it lives.
    static void SetCurrent(Overlay2D* overlay);

    std::vector<OverlayQuad> quads_;
};

} // namespace rivulet::engine
