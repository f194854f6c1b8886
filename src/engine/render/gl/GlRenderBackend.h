#pragma once
// The OpenGL 3.3 core backend. Cameras draw into an sRGB scene target, which a
// finishing pass (edge smoothing, or a plain copy) turns into the kept picture, with the
// overlay on top; the window gets the picture by a copy after every frame (the caller
// swaps buffers), or holds it in its own back buffer where that keeps its pixels (see
// GlFramebuffers), and screenshots read it back.
//
// A frame that is not full draws only its damaged rectangles (FrameDamage) with a
// scissor over the kept picture, skipping every item whose screen rectangle misses
// them; the shadow map is drawn again only when a caster or the light moved. Where the
// driver renders in software, edges are smoothed by the finishing pass instead of by
// multisampling, which there costs several times the whole frame.
//
// Needs a current GL context when constructed, used and destroyed.

#include "engine/render/RenderBackend.h"
#include "engine/render/ResourceId.h"

#include "engine/render/gl/GlBackdrop.h"
#include "engine/render/gl/GlFramebuffers.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include <cstdint>
#include <functional>

namespace rivulet::engine {
class Material;
class Overlay2D;
} // namespace rivulet::engine

namespace rivulet::engine::gl {

class GlRenderBackend final : public RenderBackend {
public:
    // Multisampling where the driver is hardware, none where it renders in software.
    static constexpr int AutomaticSamples = 0;

    // `presentToWindow`: copy every finished frame into framebuffer 0; such a backend is the
    // run's one, and takes the pixels of textures and the vertices of meshes kept only on the
    // GPU (GlTextureCache, GlMeshCache).
    // `samples`: the MSAA samples wanted; 1 turns it off.
    // `windowKeepsBackBuffer`: whether the window's back buffer still holds its pixels after
    // a swap (Window::KeepsBackBuffer). Only then may a software renderer redraw just what
    // moved into it, or keep the picture in it; a window system that rotates buffers
    // (Wayland's, for one) gets the whole picture every frame.
    explicit GlRenderBackend(bool presentToWindow, int samples = AutomaticSamples,
                             bool windowKeepsBackBuffer = true);
    ~GlRenderBackend() override;

    std::string_view Name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    Image ReadPixels() override;
    void WarmUp(const std::vector<ShaderVariant>& variants) override;
    // The picture with `drawOver` drawn over it into the same target first (tool panels).
    Image ReadPixelsDrawnOver(const std::function<void()>& drawOver);

    int Samples() const { return targets_.Samples(); }
    // Whether the driver draws on the CPU (Mesa's llvmpipe and softpipe, and the like).
    static bool SoftwareRenderer();
    // How many times the shadow map was drawn (tests).
    uint64_t ShadowMapsDrawn() const { return shadowMapsDrawn_; }
    // Side of the shadow map held now, in texels (tests).
    int ShadowMapSize() const { return targets_.ShadowSize(); }
    // How many times a frame drew the still scene from its kept pixels (tests).
    uint64_t BackdropRestores() const { return backdrop_.Restores(); }
    // How many meshes have a GPU copy (tests).
    size_t MeshCopies() const { return meshes_.Size(); }
    // Blocks until the GPU has finished every command so far (benchmarks).
    void Finish() const;
    // False when a built-in shader failed to build (the log says which).
    bool ShadersValid() const;

private:
    struct ShadowCaster {
        const Mesh* mesh;
        uint64_t id;
        uint64_t version;
        int subMesh;
        glm::mat4 model;
        bool operator==(const ShadowCaster&) const = default;
    };

    bool ShadowMapCurrent(const RenderFrame& frame);
    void DrawShadowMap(const RenderFrame& frame);
    // `keepable`: the frame may draw the still scene from kept pixels (GlBackdrop).
    void DrawScene(const RenderFrame& frame, const std::vector<PixelRect>& rects, bool keepable);
    // Draws the view's items from `from` to `to` (opaque then transparent, counted as one
    // list); one that starts at the first item clears the view first.
    void DrawView(const RenderFrame& frame, const CameraView& view, const PixelRect& rect, size_t from = 0,
                  size_t to = SIZE_MAX);
    void DrawItems(const std::vector<DrawItem>& items, const PixelRect& rect, size_t first, size_t last);
    void Finish(const RenderFrame& frame, const std::vector<PixelRect>& rects);
    void Scissor(const PixelRect& rect) const;
    // One triangle over the whole target with the program in use, `texture` on the main unit.
    void DrawWholeTarget(GLuint texture) const;
    GlProgram& ProgramFor(const Material& material);
    void SetFrameUniforms(GlProgram& program, const RenderFrame& frame, const CameraView& view);
    void SetMaterialUniforms(GlProgram& program, const Material& material, const DrawItem& item);
    void ApplyRenderState(const Material& material, const glm::mat4& model);
    void DrawMesh(const DrawItem& item);
    void UploadOverlay(const Overlay2D& overlay);
    void DrawOverlay(const Overlay2D& overlay, const PixelRect& rect);
    void PresentToWindow(const std::vector<PixelRect>& changed);
    void PresentEncoded();
    GLuint TextureName(const Texture* texture);

    bool presentToWindow_;
    GlProgram lit_;
    GlProgram unlit_;
    GlProgram gradient_;
    GlProgram shadow_;
    GlProgram overlay_;
    GlProgram smooth_;
    GlProgram present_; // only where the window needs the picture encoded (SrgbEncodedPresent)
    RetiredResourcesWatch retired_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlFramebuffers targets_;
    GlBackdrop backdrop_;
    bool softwareBackBuffer_;
    GLuint overlayVao_ = 0;
    GLuint overlayBuffer_ = 0;
    size_t overlayCapacity_ = 0;
    GLuint emptyVao_ = 0;
    uint64_t frameNumber_ = 0;
    bool drewAnything_ = false;
    // The scene target holds no picture of the current views (they were hidden).
    bool sceneStale_ = false;
    std::vector<ShadowCaster> shadowCasters_;
    glm::mat4 shadowProjection_{0.0f};
    bool shadowMapValid_ = false;
    uint64_t shadowMapsDrawn_ = 0;
};

} // namespace rivulet::engine::gl
