/*
 * Keeps the size and pixel density of the drawing surface in one shared state, which SetSize()
 * alone changes. Both sides of the size stay positive.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"

namespace rivulet::engine::Screen {
namespace {

struct State {
    glm::ivec2 size{1280, 720};
    float pixelsPerPoint = 1.0f;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

glm::ivec2 Size() {
    return Current().size;
}
int Width() {
    return Current().size.x;
}
int Height() {
    return Current().size.y;
}
float PixelsPerPoint() {
    return Current().pixelsPerPoint;
}

void SetSize(glm::ivec2 pixels, float pixelsPerPoint) {
    if (pixels.x <= 0 || pixels.y <= 0) return;
    State& state = Current();
    if (state.size == pixels && state.pixelsPerPoint == pixelsPerPoint) return;
    state.size = pixels;
    state.pixelsPerPoint = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
    // The size is stored even with no world. A change of density alone leaves Size() equal, so
    // this mark is what reports it.
    if (World* world = World::CurrentOrNull()) world->MarkVisualChange();
}

} // namespace rivulet::engine::Screen
