#pragma once
// What stands still under what moves. When everything that changed in a frame draws
// late and without depth (a pointer fading over the board, sparkles, water on top), the
// scene under it looks as it did: its pixels around the moving things are kept in a
// small texture once, and later frames copy them back and draw only the moving things
// over them, instead of shading every mesh below again (on a software renderer the
// board, the ground and the plinth under a hand cost most of such a frame).
//
// The kept pixels stand for the items before the split, exactly as they looked when
// kept: a frame whose items before the split look different, or that draws the whole
// picture, a new shadow map or several views, forgets them. The depth buffer needs no
// copy: nothing drawn after the split writes depth, so the scene target still holds the
// depth of what is kept.
//
// Used only where copying the pixels back gives the very bytes kept (checked once on
// the driver in use) and the scene target is single-sampled.

#include "engine/render/DrawItem.h"
#include "engine/render/ItemLook.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <vector>

namespace rivulet::engine::gl {

class GlBackdrop {
public:
    // At most this many kept regions; more forgets the oldest.
    static constexpr size_t MostRegions = 4;

    GlBackdrop() = default;
    ~GlBackdrop();
    GlBackdrop(const GlBackdrop&) = delete;
    GlBackdrop& operator=(const GlBackdrop&) = delete;

    // For a frame of `view` (null: none, or several): how many of its items, opaque then
    // transparent, come before the split (0: no split, draw as usual). `keepable` is false
    // for frames drawn whole or with a new shadow map; then everything kept is forgotten.
    size_t Prepare(const CameraView* view, bool keepable);
    // Whether the kept pixels hold all of `rect` for the split Prepare gave.
    bool Covers(const PixelRect& rect) const;
    // The region to draw and keep for a rect not covered: the rect with room around it for
    // the next frames' movement, joined with the kept regions it meets, on `screen`; empty
    // when that would be too large to keep.
    PixelRect RegionFor(const PixelRect& rect, glm::ivec2 screen) const;
    // Keeps the pixels of `region` of the bound scene target (`screen` pixels high), drawn
    // up to the split. Leaves the scene target bound.
    void Keep(const PixelRect& region, GLuint sceneFbo, glm::ivec2 screen);
    // Draws the kept pixels back inside `rect` into the bound scene target; the caller's
    // scissor stays as it is.
    void Restore(const PixelRect& rect, glm::ivec2 screen);
    void Forget();

    // How many times kept pixels were drawn back (tests).
    uint64_t Restores() const { return restores_; }

private:
    // An item as kept: its renderer and its look.
    struct Look {
        const void* owner = nullptr;
        ItemLook look;
        bool operator==(const Look&) const = default;
    };
    struct Region {
        PixelRect rect; // on the screen, top-left origin
        GLuint texture = 0;
    };

    static Look LookOf(const DrawItem& item);
    // Whether copying pixels into a kept texture and back gives the same bytes here.
    bool CopiesExactly();
    void DrawBack(GLuint texture, glm::ivec2 origin);

    std::vector<Look> lastLooks_;
    std::vector<Look> kept_; // the items before the split when the regions were kept
    std::vector<Region> regions_;
    size_t split_ = 0;
    int exact_ = -1; // unknown until first needed
    GlProgram program_;
    GLuint vao_ = 0;
    uint64_t restores_ = 0;
};

} // namespace rivulet::engine::gl
