#pragma once
// The render targets of the GL backend, sized to the picture and no larger:
// - scene: sRGB colour + depth, where cameras draw. Single-sampled, its colour is the
//   texture the finishing pass reads; with multisampling the samples are resolved into
//   that texture.
// - picture: the finished sRGB picture (scene, edge smoothing, overlay). It is kept from
//   frame to frame, so a frame may draw only what changed; the window and screenshots
//   copy from it. Where the window's own back buffer keeps its pixels from frame to frame
//   and takes sRGB bytes (a software driver's), that buffer is the picture and no target
//   of 1280 x 720 x 4 bytes more is held for it: Picture() is then framebuffer 0.
// - shadow: the depth map of the sun, sized by RenderSettings.

#include "engine/render/PixelRect.h"
#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>

namespace rivulet::engine::gl {

// An empty sRGB colour texture of the scene target's format, clamped at its edges.
GLuint MakeSrgbTexture(glm::ivec2 size, GLint filter);

class GlFramebuffers {
public:
    // `samples` is what the caller wants; the driver's maximum caps it. `pictureInWindow`:
    // the window's back buffer holds the picture (see above).
    explicit GlFramebuffers(int samples, bool pictureInWindow = false);
    ~GlFramebuffers();
    GlFramebuffers(const GlFramebuffers&) = delete;
    GlFramebuffers& operator=(const GlFramebuffers&) = delete;

    // Re-creates the colour targets when the size changed. False when the driver refuses
    // them (then nothing can be drawn this frame). `fresh` tells that the targets are new
    // and hold no picture yet.
    bool EnsureSize(glm::ivec2 size, bool& fresh);
    bool EnsureShadowMap(int size, bool& fresh);

    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }
    bool PictureInWindow() const { return pictureInWindow_; }
    GLuint Scene() const { return sceneFbo_; }
    GLuint SceneTexture() const { return sceneTexture_; }
    GLuint Picture() const { return pictureFbo_; }
    GLuint PictureTexture() const { return pictureTexture_; }
    GLuint ShadowFbo() const { return shadowFbo_; }
    GLuint ShadowTexture() const { return shadowTexture_; }
    int ShadowSize() const { return shadowSize_; }

    // Multisample resolve of the scene into its texture, inside the rectangle (GL
    // coordinates, from the bottom-left); nothing when single-sampled.
    void Resolve(glm::ivec2 min, glm::ivec2 max);

    // Copies the scene's texture into the picture inside the rectangle (GL coordinates).
    void CopySceneToPicture(glm::ivec2 min, glm::ivec2 max);
    // Copies the picture inside `rect` (top-left origin) into `framebuffer` (the window's).
    void CopyPictureTo(GLuint framebuffer, const PixelRect& rect);

private:
    void ReleaseColour();
    void ReleaseShadow();

    int samples_;
    bool pictureInWindow_;
    glm::ivec2 size_{0};
    GLuint sceneFbo_ = 0;
    GLuint sceneSamples_ = 0; // multisampled colour, when samples_ > 1
    GLuint sceneDepth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint sceneTexture_ = 0;
    GLuint pictureFbo_ = 0;
    GLuint pictureTexture_ = 0;
    GLuint shadowFbo_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
};

} // namespace rivulet::engine::gl
