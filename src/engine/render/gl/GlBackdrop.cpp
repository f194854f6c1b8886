#include "engine/render/gl/GlBackdrop.h"

#include "engine/render/Material.h"
#include "engine/render/gl/GlFramebuffers.h"
#include "engine/render/gl/GlShaderSources.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rivulet::engine::gl {
namespace {

// Room kept around a moving thing's rectangle, as a share of its larger side: a pointer
// tapping or sparkles spreading stay inside it for most of their frames.
constexpr int RoomShare = 4;
constexpr int LeastRoom = 16;
// A region larger than this share of the picture (or than a small square on a small
// picture) is not kept: what moves over so much gains little, and a game at rest should
// not hold megabytes of copies.
constexpr long long LargestShare = 16;
constexpr long long LargestAlways = 128 * 128;

// The scene target's own format, so the copy in is a plain copy of its bytes; read back
// pixel for pixel.
GLuint MakeKeptTexture(glm::ivec2 size) {
    return MakeSrgbTexture(size, GL_NEAREST);
}

// The rectangle in GL's coordinates (from the bottom-left corner) of a picture `height` high.
glm::ivec2 GlCorner(const PixelRect& rect, int height) {
    return {rect.min.x, height - rect.max.y};
}

} // namespace

GlBackdrop::~GlBackdrop() {
    Forget();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

GlBackdrop::Look GlBackdrop::LookOf(const DrawItem& item) {
    return {item.owner, ItemLook::Of(item)};
}

size_t GlBackdrop::Prepare(const CameraView* view, bool keepable) {
    std::vector<Look> looks;
    if (view) {
        looks.reserve(view->opaque.size() + view->transparent.size());
        for (const auto* items : {&view->opaque, &view->transparent})
            for (const DrawItem& item : *items)
                looks.push_back(LookOf(item));
    }
    const std::vector<Look> last = std::exchange(lastLooks_, looks);
    split_ = 0;
    if (!view || !keepable) {
        Forget();
        return 0;
    }
    // Whatever is drawn after the split must leave the depth buffer alone, and something must be.
    const size_t opaque = view->opaque.size();
    const auto lateAndDepthless = [&](size_t split) {
        if (split < opaque || split >= looks.size()) return false;
        return std::none_of(view->transparent.begin() + static_cast<std::ptrdiff_t>(split - opaque),
                            view->transparent.end(),
                            [](const DrawItem& item) { return item.material->Blend() == BlendMode::Opaque; });
    };
    if (!regions_.empty() && kept_.size() <= looks.size() &&
        std::equal(kept_.begin(), kept_.end(), looks.begin()) && lateAndDepthless(kept_.size())) {
        split_ = kept_.size();
        return split_;
    }
    Forget();
    // Split before the first item that looks different from the last frame's.
    size_t changed = 0;
    while (changed < looks.size() && changed < last.size() && looks[changed] == last[changed])
        ++changed;
    if (changed == 0 || !lateAndDepthless(changed) || !CopiesExactly()) return 0;
    split_ = changed;
    kept_.assign(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(changed));
    return split_;
}

bool GlBackdrop::Covers(const PixelRect& rect) const {
    return split_ > 0 && std::any_of(regions_.begin(), regions_.end(),
                                     [&](const Region& region) { return region.rect.Contains(rect); });
}

PixelRect GlBackdrop::RegionFor(const PixelRect& rect, glm::ivec2 screen) const {
    const glm::ivec2 size = rect.Size();
    PixelRect region =
        rect.Grown(std::max(LeastRoom, std::max(size.x, size.y) / RoomShare)).Clipped(PixelRect::Of(screen));
    for (bool grew = true; grew;) {
        grew = false;
        for (const Region& kept : regions_)
            if (kept.rect.Intersects(region) && !region.Contains(kept.rect)) {
                region = region.United(kept.rect);
                grew = true;
            }
    }
    const long long largest = std::max(PixelRect::Of(screen).Area() / LargestShare, LargestAlways);
    return region.Area() > largest ? PixelRect{} : region;
}

void GlBackdrop::Keep(const PixelRect& region, GLuint sceneFbo, glm::ivec2 screen) {
    if (region.Empty()) return;
    // A new region holds the ones it meets.
    std::erase_if(regions_, [&](const Region& kept) {
        if (!kept.rect.Intersects(region)) return false;
        glDeleteTextures(1, &kept.texture);
        return true;
    });
    if (regions_.size() >= MostRegions) {
        glDeleteTextures(1, &regions_.front().texture);
        regions_.erase(regions_.begin());
    }
    const glm::ivec2 size = region.Size();
    const glm::ivec2 corner = GlCorner(region, screen.y);
    Region kept{region, MakeKeptTexture(size)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, corner.x, corner.y, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    regions_.push_back(kept);
}

void GlBackdrop::Restore(const PixelRect& rect, glm::ivec2 screen) {
    const auto region = std::find_if(regions_.begin(), regions_.end(),
                                     [&](const Region& kept) { return kept.rect.Contains(rect); });
    if (region == regions_.end()) return;
    DrawBack(region->texture, GlCorner(region->rect, screen.y));
    ++restores_;
}

void GlBackdrop::DrawBack(GLuint texture, glm::ivec2 origin) {
    if (!program_.Valid())
        program_ = GlProgram("Backdrop", ShaderSources::FinishVertex, ShaderSources::KeptFragment);
    if (!vao_) glGenVertexArrays(1, &vao_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    program_.Set("uKept", 0);
    program_.Set("uOrigin", glm::vec2(origin));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlBackdrop::Forget() {
    for (const Region& region : regions_)
        glDeleteTextures(1, &region.texture);
    regions_.clear();
    kept_.clear();
    split_ = 0;
}

bool GlBackdrop::CopiesExactly() {
    if (exact_ >= 0) return exact_ == 1;
    // Every byte value in every channel through a copy in and a drawing back, as the scene's
    // pixels would go; a driver whose sRGB round trip is off by one anywhere is not used.
    constexpr int Width = 256;
    std::array<uint8_t, Width * 4> bytes{};
    for (int i = 0; i < Width; ++i) {
        const auto value = static_cast<uint8_t>(i);
        bytes[static_cast<size_t>(i) * 4 + 0] = value;
        bytes[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(255 - i);
        bytes[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>((i * 7) & 255);
        bytes[static_cast<size_t>(i) * 4 + 3] = value;
    }
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    std::array<GLuint, 2> textures{MakeKeptTexture({Width, 1}), MakeKeptTexture({Width, 1})};
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::array<GLuint, 2> fbos{};
    glGenFramebuffers(2, fbos.data());
    for (size_t i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
    }
    std::array<uint8_t, Width * 4> back{};
    bool complete = true;
    for (const GLuint fbo : fbos) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (complete) {
        const GLuint kept = MakeKeptTexture({Width, 1});
        SrgbWrites(true);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[0]);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, Width, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[1]);
        glViewport(0, 0, Width, 1);
        DrawBack(kept, {0, 0});
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[1]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        glDeleteTextures(1, &kept);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbos.data());
    glDeleteTextures(2, textures.data());
    if (scissor) glEnable(GL_SCISSOR_TEST);
    exact_ = complete && program_.Valid() && back == bytes ? 1 : 0;
    return exact_ == 1;
}

} // namespace rivulet::engine::gl
