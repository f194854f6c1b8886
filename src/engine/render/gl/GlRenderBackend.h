#pragma once
// The OpenGL 3.3 core backend. Frames are drawn into a multisampled sRGB target (MSAA
// where the driver has it), resolved, and then presented: into the window's default
// framebuffer after every frame (the caller swaps buffers), or on demand into plain
// bytes for screenshots.
//
// Needs a current GL context when constructed, used and destroyed.

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlFramebuffers.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace rivulet::engine {
class Material;
class Overlay2D;
} // namespace rivulet::engine

namespace rivulet::engine::gl {

class GlRenderBackend final : public RenderBackend {
public:
    // `presentToWindow`: draw every finished frame into framebuffer 0. `samples`: the
    // MSAA samples wanted; 1 turns it off.
    explicit GlRenderBackend(bool presentToWindow, int samples = 4);
    ~GlRenderBackend() override;

    std::string_view Name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    Image ReadPixels() override;

    int Samples() const { return targets_.Samples(); }
    // Blocks until the GPU has finished every command so far (benchmarks).
    void Finish() const;
    // False when a built-in shader failed to build (the log says which).
    bool ShadersValid() const;

private:
    void DrawShadowMap(const RenderFrame& frame);
    void DrawView(const RenderFrame& frame, const CameraView& view);
    void DrawItems(const RenderFrame& frame, const CameraView& view, const std::vector<DrawItem>& items);
    GlProgram& ProgramFor(const Material& material);
    void SetFrameUniforms(GlProgram& program, const RenderFrame& frame, const CameraView& view);
    void SetMaterialUniforms(GlProgram& program, const Material& material, const DrawItem& item);
    void ApplyRenderState(const Material& material, const glm::mat4& model);
    void DrawMesh(const DrawItem& item);
    void DrawOverlay(const Overlay2D& overlay, glm::ivec2 size);
    void Present(GLuint framebuffer);
    GLuint TextureName(const Texture* texture);

    bool presentToWindow_;
    GlProgram lit_;
    GlProgram unlit_;
    GlProgram gradient_;
    GlProgram shadow_;
    GlProgram overlay_;
    GlProgram present_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlFramebuffers targets_;
    GLuint overlayVao_ = 0;
    GLuint overlayBuffer_ = 0;
    size_t overlayCapacity_ = 0;
    GLuint emptyVao_ = 0;
    uint64_t frameNumber_ = 0;
    bool drewAnything_ = false;
};

} // namespace rivulet::engine::gl
