#pragma once
// Works out which parts of the picture a frame must draw again, by comparing what it
// draws with what the last drawn frame drew.
//
// Each draw item is known from frame to frame by its renderer and its place among that
// renderer's items. An item whose mesh, material, picture, placement or flags changed,
// that appeared or that went, damages the pixels it covers now and those it covered
// before; a shadow caster damages the ground its shadow falls on as well. An item whose
// mesh only had vertex runs rewritten in place (Mesh::RunsSince: a piece turning inside
// a merged board) damages just where those runs were and are now. The overlay is
// compared quad by quad. Anything that may change every pixel (the picture's size, the
// render settings, the light, the shadow map's fit, a camera) makes the frame full, and
// so does damage that covers most of the picture anyway.

#include "engine/render/ItemLook.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderFrame.h"

#include <unordered_map>
#include <vector>

namespace rivulet::engine {

class Mesh;

class DamageTracker {
public:
    // Rectangles closer than this are drawn as one.
    static constexpr int MergeDistance = 16;
    // Damage over this share of the picture is drawn as a full frame.
    static constexpr float FullShare = 0.6f;

    // The damage of `frame` against the last frame given here, which it then replaces.
    FrameDamage Update(const RenderFrame& frame, const Overlay2D* overlay, bool forceFull);

private:
    struct ItemKey {
        const void* owner;
        int ordinal;
        bool operator==(const ItemKey&) const = default;
    };
    struct ItemKeyHash {
        size_t operator()(const ItemKey& key) const;
    };
    struct ItemState {
        ItemLook look;
        // The item's mesh during the Update that made this state, and only then.
        const Mesh* liveMesh = nullptr;
        PixelRect rect;
    };
    // How a view's world reaches its pixels, and where shadows fall.
    struct Projection {
        glm::mat4 viewProjection{1.0f};
        glm::ivec2 size{0};
        bool shadows = false;
        glm::vec3 lightDirection{0.0f};
        float groundY = 0.0f;
        PixelRect RectOf(const Bounds& world, bool castsShadow) const;
    };
    struct ViewState {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        Projection pixels;
        glm::vec4 clearColor{0.0f};
        CameraClear clear = CameraClear::SolidColor;
        std::unordered_map<ItemKey, ItemState, ItemKeyHash> items;
    };

    bool NeedsFullFrame(const RenderFrame& frame) const;
    static std::vector<ViewState> StatesOf(const RenderFrame& frame);
    // Adds the damage between two states of one view; empties `before` on the way.
    static void CompareView(ViewState& before, const ViewState& now, std::vector<PixelRect>& damage);
    // Adds the rectangles of the runs rewritten in `now`'s mesh since `before`; false when
    // more than runs changed.
    static bool AddRunDamage(const ItemState& before, const ItemState& now, const Projection& pixels,
                             std::vector<PixelRect>& damage);
    static ItemState StateOf(const DrawItem& item, const Projection& pixels);
    void CompareOverlay(const Overlay2D* overlay, glm::ivec2 size, std::vector<PixelRect>& damage) const;

    bool known_ = false;
    glm::ivec2 size_{0};
    uint64_t settingsVersion_ = 0;
    FrameLight light_;
    bool shadows_ = false;
    glm::mat4 shadowProjection_{1.0f};
    int shadowMapSize_ = 0;
    std::vector<ViewState> views_;
    std::vector<OverlayQuad> overlay_;
};

// Joins rectangles that overlap or lie within `distance` of each other, so that the
// frame draws a few rectangles rather than many small ones.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, int distance);

} // namespace rivulet::engine
