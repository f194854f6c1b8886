/*
 * Works out which screen rectangles must be drawn again by comparing each frame with a saved
 * record of the last. Update turns the frame into item states per view, then either asks for a
 * full redraw or compares items and overlay quads into two rectangle lists, which MergeRects thins
 * out. Comparing uses up the saved states, so the new ones replace them afterwards, on full frames
 * too. With shadows on, a caster's rectangle also covers where its shadow may fall.
 */
#include "engine/render/DamageTracker.h"

#include "engine/render/FrameAssembler.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <functional>

namespace rivulet::engine {
namespace {

// How far a shadow reaches along the light at most, in world units: beyond the lowest
// receiver nothing is there to darken.
constexpr float LongestShadow = 50.0f;

bool SameLight(const FrameLight& a, const FrameLight& b) {
    return a.present == b.present && a.direction == b.direction && a.color == b.color &&
           a.intensity == b.intensity && a.shadowStrength == b.shadowStrength;
}

// The box a caster's shadow may fall in: the caster swept along the light down to the
// lowest receiver.
Bounds ShadowVolume(const Bounds& caster, glm::vec3 direction, float groundY) {
    Bounds volume = caster;
    // A level or rising light never reaches the ground, and dividing by a y near zero would give a
    // huge reach.
    if (direction.y >= -1e-3f) return volume;
    // A caster topping out at y = 3 over ground at 0, lit along (0.8, -0.6, 0), gets a reach of 5:
    // its box is extended by 4 in x and 3 downwards.
    const float reach = std::min((caster.max.y - groundY) / -direction.y, LongestShadow);
    if (reach <= 0.0f) return volume;
    volume.Encapsulate(caster.min + direction * reach);
    volume.Encapsulate(caster.max + direction * reach);
    return volume;
}

PixelRect QuadRect(const OverlayQuad& quad, glm::ivec2 size) {
    // Rounds outwards and adds a pixel for soft edges: 10.2 to 19.5 becomes 9 to 21. The clip is
    // rounded outwards too, but gets no extra pixel.
    PixelRect rect{glm::ivec2(glm::floor(quad.min)) - 1, glm::ivec2(glm::ceil(quad.max)) + 1};
    if (quad.clip)
        rect = rect.Clipped({glm::ivec2(glm::floor(quad.clip->min)), glm::ivec2(glm::ceil(quad.clip->max))});
    return rect.Clipped(PixelRect::Of(size));
}

bool Near(const PixelRect& a, const PixelRect& b, int distance) {
    return a.Grown(distance).Intersects(b);
}

long long TotalArea(const std::vector<PixelRect>& rects) {
    long long area = 0;
    for (const PixelRect& rect : rects)
        area += rect.Area();
    return area;
}

} // namespace

size_t DamageTracker::ItemKeyHash::operator()(const ItemKey& key) const {
    // Multiplying spreads the small ordinals over many bits, so several items of one owner hash
    // apart.
    return std::hash<const void*>()(key.owner) ^ (static_cast<size_t>(key.ordinal) * 0x9e3779b97f4a7c15ull);
}

PixelRect DamageTracker::Projection::RectOf(const Bounds& world, bool castsShadow) const {
    PixelRect rect = FrameAssembler::ScreenRectOf(world, viewProjection, size);
    if (shadows && castsShadow)
        rect = rect.United(
            FrameAssembler::ScreenRectOf(ShadowVolume(world, lightDirection, groundY), viewProjection, size));
    return rect;
}

FrameDamage DamageTracker::Update(const RenderFrame& frame, const Overlay2D* overlay, bool forceFull) {
    FrameDamage damage;
    damage.full = forceFull || NeedsFullFrame(frame);
    std::vector<ViewState> views = StatesOf(frame);
    if (!damage.full) {
        std::vector<PixelRect> scene;
        // Indexing views_ is in range here because NeedsFullFrame has already found the view
        // counts equal.
        for (size_t view = 0; view < views.size(); ++view)
            CompareView(views_[view], views[view], scene);
        std::vector<PixelRect> overlayOnly;
        CompareOverlay(overlay, frame.size, overlayOnly);
        damage.scene = MergeRects(std::move(scene), MergeDistance);
        damage.overlay = MergeRects(std::move(overlayOnly), MergeDistance);
        const long long screen = PixelRect::Of(frame.size).Area();
        // Areas are summed per rectangle, so overlapping ones count more than once and the switch
        // to a full frame can come a little early.
        if (static_cast<float>(TotalArea(damage.scene) + TotalArea(damage.overlay)) >
            FullShare * static_cast<float>(screen))
            damage.full = true;
    }
    if (damage.full) {
        damage.scene.clear();
        damage.overlay.clear();
    }
    known_ = true;
    size_ = frame.size;
    settingsVersion_ = RenderSettings::Get().Version();
    light_ = frame.light;
    shadows_ = frame.shadow.enabled;
    shadowProjection_ = frame.shadow.lightViewProjection;
    shadowMapSize_ = frame.shadow.mapSize;
    // Meshes are read only during the comparison. The next one takes its run history from the new
    // frame's mesh, so the saved states need just the version in their look.
    for (ViewState& view : views)
        for (auto& [key, state] : view.items)
            state.liveMesh = nullptr;
    views_ = std::move(views);
    overlay_ = overlay ? overlay->Quads() : std::vector<OverlayQuad>{};
    return damage;
}

bool DamageTracker::NeedsFullFrame(const RenderFrame& frame) const {
    // The first call has nothing to compare with and is always full.
    if (!known_ || frame.size != size_ || RenderSettings::Get().Version() != settingsVersion_) return true;
    if (!SameLight(frame.light, light_) || frame.shadow.enabled != shadows_) return true;
    // The shadow map's values matter only while shadows are drawn, so a change to them is ignored
    // when shadows are off.
    if (frame.shadow.enabled &&
        (frame.shadow.lightViewProjection != shadowProjection_ || frame.shadow.mapSize != shadowMapSize_))
        return true;
    if (frame.views.size() != views_.size()) return true;
    for (size_t i = 0; i < frame.views.size(); ++i) {
        const CameraView& now = frame.views[i];
        const ViewState& before = views_[i];
        if (now.view != before.view || now.projection != before.projection || now.clear != before.clear ||
            now.clearColor != before.clearColor)
            return true;
    }
    return false;
}

DamageTracker::ItemState DamageTracker::StateOf(const DrawItem& item, const Projection& pixels) {
    ItemState state;
    state.look = ItemLook::Of(item);
    state.liveMesh = item.mesh;
    state.rect = item.screenRect;
    // The item's own rectangle comes with the frame; only a caster needs the shadow's area added.
    if (pixels.shadows && item.castShadows)
        state.rect = state.rect.United(pixels.RectOf(item.worldBounds, true));
    return state;
}

// Tries to damage only the parts of a mesh whose vertices changed. On false nothing has been
// added, and the caller must damage the whole item.
bool DamageTracker::AddRunDamage(const ItemState& before, const ItemState& now, const Projection& pixels,
                                 std::vector<PixelRect>& damage) {
    if (!now.liveMesh || !before.look.SameButMeshVersion(now.look)) return false;
    const auto runs = now.liveMesh->RunsSince(before.look.meshVersion);
    // The mesh can no longer tell what changed since the version drawn last.
    if (!runs) return false;
    for (const VertexRun& run : *runs) {
        // Covers the vertices' old and new places together, so the old image is erased as well as
        // the new one drawn.
        Bounds moved = run.before;
        moved.Encapsulate(run.after);
        damage.push_back(pixels.RectOf(moved.Transformed(now.look.model), now.look.castShadows));
    }
    return true;
}

void DamageTracker::CompareView(ViewState& before, const ViewState& now, std::vector<PixelRect>& damage) {
    for (const auto& [key, state] : now.items) {
        const auto found = before.items.find(key);
        if (found == before.items.end()) {
            damage.push_back(state.rect);
            continue;
        }
        // Evaluated left to right: an unchanged look adds nothing, a change in vertices alone adds
        // its runs, and any other change adds the whole old and new rectangles.
        if (!(found->second.look == state.look) && !AddRunDamage(found->second, state, now.pixels, damage)) {
            damage.push_back(found->second.rect);
            damage.push_back(state.rect);
        }
        // Removing each match leaves exactly the vanished items for the loop below.
        before.items.erase(found);
    }
    // What is left was drawn last time and is gone now.
    for (const auto& [key, state] : before.items)
        damage.push_back(state.rect);
    // Items off the screen give empty rectangles, which would otherwise count towards the limit in
    // MergeRects.
    std::erase_if(damage, [](const PixelRect& rect) { return rect.Empty(); });
}

void DamageTracker::CompareOverlay(const Overlay2D* overlay, glm::ivec2 size,
                                   std::vector<PixelRect>& damage) const {
    static const std::vector<OverlayQuad> none;
    // The static empty list lets this stay a reference, so the quads are not copied.
    const std::vector<OverlayQuad>& now = overlay ? overlay->Quads() : none;
    const size_t common = std::min(now.size(), overlay_.size());
    // Quads are paired by position, not identity: if A, B becomes X, A, B, both pairs differ and
    // the last B counts as new, so all of them are damaged.
    for (size_t i = 0; i < common; ++i) {
        if (now[i] == overlay_[i]) continue;
        damage.push_back(QuadRect(overlay_[i], size));
        damage.push_back(QuadRect(now[i], size));
    }
    for (size_t i = common; i < now.size(); ++i)
        damage.push_back(QuadRect(now[i], size));
    for (size_t i = common; i < overlay_.size(); ++i)
        damage.push_back(QuadRect(overlay_[i], size));
    std::erase_if(damage, [](const PixelRect& rect) { return rect.Empty(); });
}

std::vector<DamageTracker::ViewState> DamageTracker::StatesOf(const RenderFrame& frame) {
    // The lowest point of the first view's opaque receivers ends the shadow sweep. It is found
    // before the views are built because each one's projection needs it.
    float groundY = 0.0f;
    if (frame.shadow.enabled && !frame.views.empty()) {
        Bounds receivers;
        for (const DrawItem& item : frame.views.front().opaque)
            if (item.receiveShadows) receivers.Encapsulate(item.worldBounds);
        groundY = receivers.Empty() ? 0.0f : receivers.min.y;
    }
    std::vector<ViewState> views(frame.views.size());
    for (size_t index = 0; index < frame.views.size(); ++index) {
        const CameraView& view = frame.views[index];
        ViewState& state = views[index];
        state.view = view.view;
        state.projection = view.projection;
        state.clear = view.clear;
        state.clearColor = view.clearColor;
        state.pixels = {view.projection * view.view, frame.size, frame.shadow.enabled, frame.light.direction,
                        groundY};
        // Numbers an owner's items across both lists, opaque first: two opaque and one transparent
        // get 0, 1 and 2. An item is matched with last frame's by that number, so a changed order
        // shows up as changed items.
        std::unordered_map<const void*, int> ordinals;
        for (const auto* items : {&view.opaque, &view.transparent})
            for (const DrawItem& item : *items)
                state.items[{item.owner, ordinals[item.owner]++}] = StateOf(item, state.pixels);
    }
    return views;
}

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, int distance) {
    // Past a few dozen the pairwise joining costs more than drawing their hull.
    constexpr size_t MostRects = 32;
    if (rects.size() > MostRects) {
        PixelRect hull;
        for (const PixelRect& rect : rects)
            hull = hull.United(rect);
        return {hull};
    }
    // Starts over after each join, since a grown rectangle may now be near one already passed.
    // With distance 6, spans 0-10, 30-40 and 15-25 first join to 0-25, which then reaches 30-40.
    // Each join removes a rectangle, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (Near(rects[i], rects[j], distance)) {
                    rects[i] = rects[i].United(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
    }
    return rects;
}

} // namespace rivulet::engine
