#pragma once
// The render targets of the GL backend:
// - scene: multisampled sRGB colour + depth, where cameras and the overlay draw;
// - resolved: the scene after multisample resolve, an sRGB texture the present pass reads;
// - readback: plain RGBA8 bytes for screenshots;
// - shadow: the depth map of the sun.
// Targets follow the frame size; the shadow map follows RenderSettings.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace rivulet::engine::gl {

class GlFramebuffers {
public:
    // `samples` is what the caller wants; the driver's maximum caps it.
    explicit GlFramebuffers(int samples);
    ~GlFramebuffers();
    GlFramebuffers(const GlFramebuffers&) = delete;
    GlFramebuffers& operator=(const GlFramebuffers&) = delete;

    // Re-creates the colour targets when the size changed. False when the driver refuses
    // them (then nothing can be drawn this frame).
    bool EnsureSize(glm::ivec2 size);
    bool EnsureShadowMap(int size);

    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }
    GLuint Scene() const { return sceneFbo_; }
    GLuint ShadowFbo() const { return shadowFbo_; }
    GLuint ShadowTexture() const { return shadowTexture_; }
    int ShadowSize() const { return shadowSize_; }
    GLuint ResolvedTexture() const { return resolvedTexture_; }
    GLuint Readback() const { return readbackFbo_; }

    // Multisample resolve of the scene into the resolved texture.
    void Resolve();

private:
    void ReleaseColour();
    void ReleaseShadow();

    int samples_;
    glm::ivec2 size_{0};
    GLuint sceneFbo_ = 0;
    GLuint sceneColour_ = 0;
    GLuint sceneDepth_ = 0;
    GLuint resolvedFbo_ = 0;
    GLuint resolvedTexture_ = 0;
    GLuint readbackFbo_ = 0;
    GLuint readbackColour_ = 0;
    GLuint shadowFbo_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
};

} // namespace rivulet::engine::gl
