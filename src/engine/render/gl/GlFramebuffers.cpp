/*
 * Builds and frees the GL framebuffers a frame is drawn through, and blits pixels between them.
 * The Ensure calls come first: while the size is unchanged they do nothing, otherwise they release
 * the old objects and build new ones, and on failure they leave that group's handles at 0, so the
 * next call tries again. After drawing, pixels can go through Resolve, CopySceneToPicture and
 * CopyPictureTo, in that order. Building and copying end with framebuffer 0 bound, so a caller
 * must bind its own target again.
 */
#include "engine/render/gl/GlFramebuffers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace rivulet::engine::gl {
namespace {

bool Complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("GL: the ") + what + " framebuffer is incomplete (status " +
               std::to_string(status) + ")");
    return false;
}

// Colour and depth of one framebuffer need the same number of samples or it is incomplete, so both
// scene buffers are made with samples_. A count of 1 takes plain storage, which matches a
// single-sampled texture attachment.
GLuint MakeRenderbuffer(int samples, GLenum format, glm::ivec2 size) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return buffer;
}

GLuint MakeColourTexture(glm::ivec2 size) {
    // Linear: the edge-smoothing pass samples between pixels.
    return MakeSrgbTexture(size, GL_LINEAR);
}

} // namespace

// The texture has one level and no mipmaps, so `filter` must be GL_NEAREST or GL_LINEAR; a mipmap
// filter would make it incomplete for sampling. Its pixels are undefined until written, and it
// stays bound.
GLuint MakeSrgbTexture(glm::ivec2 size, GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GlFramebuffers::GlFramebuffers(int samples, bool pictureInWindow) : pictureInWindow_(pictureInWindow) {
    GLint maximum = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maximum);
    // std::clamp needs an upper bound no lower than its lower one, hence the inner max. With a
    // driver maximum of 4, asking for 8 gives 4 and asking for 0 gives 1.
    samples_ = std::clamp(samples, 1, std::max(maximum, 1));
}

GlFramebuffers::~GlFramebuffers() {
    ReleaseColour();
    ReleaseShadow();
}

bool GlFramebuffers::EnsureSize(glm::ivec2 size, bool& fresh) {
    fresh = false;
    if (size == size_ && sceneFbo_) return true;
    ReleaseColour();
    // Must follow ReleaseColour, which sets size_ back to zero.
    size_ = size;
    fresh = true;

    sceneTexture_ = MakeColourTexture(size);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (samples_ > 1) {
        sceneSamples_ = MakeRenderbuffer(samples_, GL_SRGB8_ALPHA8, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneSamples_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
    }
    sceneDepth_ = MakeRenderbuffer(samples_, GL_DEPTH_COMPONENT24, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    bool ok = Complete("scene");

    if (samples_ > 1) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
        // Complete stands first so that this target is checked and logged even when an earlier one
        // failed.
        ok = Complete("resolve") && ok;
    }

    if (!pictureInWindow_) {
        pictureTexture_ = MakeColourTexture(size);
        glGenFramebuffers(1, &pictureFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTexture_, 0);
        ok = Complete("picture") && ok;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) ReleaseColour();
    return ok;
}

bool GlFramebuffers::EnsureShadowMap(int size, bool& fresh) {
    fresh = false;
    if (size == shadowSize_ && shadowFbo_) return true;
    ReleaseShadow();
    shadowSize_ = size;
    fresh = true;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits: half the memory of 24 (a driver stores those in 32), and over a board's depth
    // a step is still far finer than a shadow's filter can show.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Linear filtering with comparison gives each tap a bilinear 2 x 2 test for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns a comparison instead of a depth: a reference of 0.4 against a stored
    // 0.5 gives 1, and 0.6 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // With no colour attached, drawing and reading colour are switched off. This state belongs to
    // the framebuffer object, so setting it once here is enough.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool ok = Complete("shadow");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) ReleaseShadow();
    return ok;
}

void GlFramebuffers::Resolve(glm::ivec2 min, glm::ivec2 max) {
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisample resolve cannot scale, so both rectangles are the same. An enabled scissor test
    // clips this blit too.
    glBlitFramebuffer(min.x, min.y, max.x, max.y, min.x, min.y, max.x, max.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffers::CopySceneToPicture(glm::ivec2 min, glm::ivec2 max) {
    // Both choices have sceneTexture_ attached. With multisampling, Resolve must have covered this
    // rectangle first, or old pixels are copied. When the window holds the picture, pictureFbo_ is
    // 0 and the blit lands in the default framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 1 ? resolveFbo_ : sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFbo_);
    glBlitFramebuffer(min.x, min.y, max.x, max.y, min.x, min.y, max.x, max.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffers::CopyPictureTo(GLuint framebuffer, const PixelRect& rect) {
    if (rect.Empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Turns rows counted from the top into GL's, counted from the bottom: with a height of 720,
    // rows 100 to 150 become bottom 570 and top 620.
    const int bottom = size_.y - rect.max.y;
    const int top = size_.y - rect.min.y;
    glBlitFramebuffer(rect.min.x, bottom, rect.max.x, top, rect.min.x, bottom, rect.max.x, top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffers::ReleaseColour() {
    for (GLuint* fbo : {&sceneFbo_, &resolveFbo_, &pictureFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (GLuint* buffer : {&sceneSamples_, &sceneDepth_})
        if (*buffer) glDeleteRenderbuffers(1, buffer);
    for (GLuint* texture : {&sceneTexture_, &pictureTexture_})
        if (*texture) glDeleteTextures(1, texture);
    // Zeroed handles keep a second release from deleting anything twice and make the next
    // EnsureSize rebuild.
    sceneFbo_ = resolveFbo_ = pictureFbo_ = sceneSamples_ = sceneDepth_ = sceneTexture_ = pictureTexture_ = 0;
    size_ = glm::ivec2(0);
}

void GlFramebuffers::ReleaseShadow() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
}

} // namespace rivulet::engine::gl
