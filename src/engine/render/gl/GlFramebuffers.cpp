#include "engine/render/gl/GlFramebuffers.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace rivulet::engine::gl {
namespace {

bool Complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("GL: the ") + what + " framebuffer is incomplete (status " +
               std::to_string(status) + ")");
    return false;
}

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

} // namespace

GlFramebuffers::GlFramebuffers(int samples) {
    GLint maximum = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maximum);
    samples_ = std::clamp(samples, 1, std::max(maximum, 1));
}

GlFramebuffers::~GlFramebuffers() {
    ReleaseColour();
    ReleaseShadow();
}

bool GlFramebuffers::EnsureSize(glm::ivec2 size) {
    if (size == size_ && sceneFbo_) return true;
    ReleaseColour();
    size_ = size;

    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    sceneColour_ = MakeRenderbuffer(samples_, GL_SRGB8_ALPHA8, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    sceneDepth_ = MakeRenderbuffer(samples_, GL_DEPTH_COMPONENT24, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    bool ok = Complete("scene");

    glGenFramebuffers(1, &resolvedFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glGenTextures(1, &resolvedTexture_);
    glBindTexture(GL_TEXTURE_2D, resolvedTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedTexture_, 0);
    ok = Complete("resolve") && ok;

    glGenFramebuffers(1, &readbackFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, readbackFbo_);
    readbackColour_ = MakeRenderbuffer(1, GL_RGBA8, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, readbackColour_);
    ok = Complete("readback") && ok;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) ReleaseColour();
    return ok;
}

bool GlFramebuffers::EnsureShadowMap(int size) {
    if (size == shadowSize_ && shadowFbo_) return true;
    ReleaseShadow();
    shadowSize_ = size;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // Linear filtering with comparison gives each tap a bilinear 2 x 2 test for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = Complete("shadow");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) ReleaseShadow();
    return ok;
}

void GlFramebuffers::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffers::ReleaseColour() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColour_) glDeleteRenderbuffers(1, &sceneColour_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolvedFbo_) glDeleteFramebuffers(1, &resolvedFbo_);
    if (resolvedTexture_) glDeleteTextures(1, &resolvedTexture_);
    if (readbackFbo_) glDeleteFramebuffers(1, &readbackFbo_);
    if (readbackColour_) glDeleteRenderbuffers(1, &readbackColour_);
    sceneFbo_ = sceneColour_ = sceneDepth_ = resolvedFbo_ = resolvedTexture_ = readbackFbo_ =
        readbackColour_ = 0;
    size_ = glm::ivec2(0);
}

void GlFramebuffers::ReleaseShadow() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
}

} // namespace rivulet::engine::gl
