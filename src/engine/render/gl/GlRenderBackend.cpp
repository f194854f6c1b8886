#include "engine/render/gl/GlRenderBackend.h"

#include "engine/render/DamageTracker.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/render/gl/GlShaderSources.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rivulet::engine::gl {
namespace {

// Textures and meshes not drawn in this many drawn frames give their GPU memory back.
constexpr uint64_t EvictAfterFrames = 600;
constexpr uint64_t EvictEveryFrames = 120;
// A shadow map must always be bound to the lit shader's comparison sampler.
constexpr int PlaceholderShadowSize = 16;

enum TextureUnit : int { MainUnit = 0, ShadowUnit = 1 };

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 Linear(glm::vec4 srgb) {
    return {SrgbToLinear(srgb.x), SrgbToLinear(srgb.y), SrgbToLinear(srgb.z), srgb.w};
}
glm::vec3 Linear3(glm::vec4 srgb) {
    return glm::vec3(Linear(srgb));
}

struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

void AppendQuad(std::vector<OverlayVertex>& out, const OverlayQuad& quad) {
    const OverlayVertex topLeft{quad.min, quad.uvMin, quad.color};
    const OverlayVertex topRight{{quad.max.x, quad.min.y}, {quad.uvMax.x, quad.uvMin.y}, quad.color};
    const OverlayVertex bottomLeft{{quad.min.x, quad.max.y}, {quad.uvMin.x, quad.uvMax.y}, quad.color};
    const OverlayVertex bottomRight{quad.max, quad.uvMax, quad.color};
    out.insert(out.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

bool SameBatch(const OverlayQuad& a, const OverlayQuad& b) {
    return a.texture == b.texture && a.clip == b.clip;
}

// How far the edge-smoothing pass reads around a pixel (its span, and a pixel for the
// bilinear taps): a changed pixel changes the smoothed ones this far away.
constexpr int SmoothingReach = 9;

// An opaque plain quad over the whole picture (a fader at its darkest) hides the views.
bool OverlayCoversTheViews(const Overlay2D* overlay, glm::ivec2 size) {
    if (!overlay) return false;
    for (const OverlayQuad& quad : overlay->Quads())
        if (!quad.texture && !quad.clip && quad.color.w >= 1.0f && quad.min.x <= 0.0f && quad.min.y <= 0.0f &&
            quad.max.x >= static_cast<float>(size.x) && quad.max.y >= static_cast<float>(size.y))
            return true;
    return false;
}

// Whether the window's back buffer can be the kept picture itself: a software driver's back
// buffer is its own memory and keeps its pixels after a swap, and one with 8-bit sRGB
// channels takes the very bytes a picture target would hold.
bool WindowHoldsThePicture(bool presentToWindow) {
    if (!presentToWindow || SrgbEncodedPresent || !GlRenderBackend::SoftwareRenderer()) return false;
#if RIVULET_GL_ES
    return false;
#else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const auto parameter = [](GLenum name) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, name, &value);
        return value;
    };
    return parameter(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING) == GL_SRGB &&
           parameter(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
           parameter(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
           parameter(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
#endif
}

int ChooseSamples(int samples) {
    if (samples != GlRenderBackend::AutomaticSamples) return samples;
    return GlRenderBackend::SoftwareRenderer() ? 1 : 4;
}

} // namespace

bool GlRenderBackend::SoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return true;
    const std::string name(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

GlRenderBackend::GlRenderBackend(bool presentToWindow, int samples, bool windowKeepsBackBuffer)
    : presentToWindow_(presentToWindow), lit_("Lit", ShaderSources::MeshVertex, ShaderSources::LitFragment),
      unlit_("Unlit", ShaderSources::MeshVertex, ShaderSources::UnlitFragment),
      gradient_("Gradient", ShaderSources::MeshVertex, ShaderSources::GradientFragment),
      shadow_("Shadow", ShaderSources::ShadowVertex, ShaderSources::ShadowFragment),
      overlay_("Overlay", ShaderSources::OverlayVertex, ShaderSources::OverlayFragment),
      smooth_("Smooth", ShaderSources::FinishVertex, ShaderSources::SmoothFragment),
      present_(SrgbEncodedPresent
                   ? GlProgram("Present", ShaderSources::FinishVertex, ShaderSources::PresentFragment)
                   : GlProgram()),
      meshes_(presentToWindow), textures_(presentToWindow),
      targets_(ChooseSamples(samples), windowKeepsBackBuffer && WindowHoldsThePicture(presentToWindow)),
      softwareBackBuffer_(windowKeepsBackBuffer && SoftwareRenderer()) {
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao_);
    bool fresh = false;
    targets_.EnsureShadowMap(PlaceholderShadowSize, fresh);
}

GlRenderBackend::~GlRenderBackend() {
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::Finish() const {
    glFinish();
}

bool GlRenderBackend::ShadersValid() const {
    return lit_.Valid() && unlit_.Valid() && gradient_.Valid() && shadow_.Valid() && overlay_.Valid() &&
           smooth_.Valid() && (present_.Valid() || !SrgbEncodedPresent);
}

void GlRenderBackend::Render(const RenderFrame& frame) {
    for (const uint64_t id : TakeRetiredResources()) {
        meshes_.Forget(id);
        textures_.Forget(id);
    }
    bool fresh = false;
    if (frame.size.x <= 0 || frame.size.y <= 0 || !targets_.EnsureSize(frame.size, fresh)) return;
    ++frameNumber_;
    // Under a covering overlay the views are not drawn at all (the first frames of the
    // game, behind the fader, cost next to nothing); the scene is drawn whole once it shows.
    const bool hidden = OverlayCoversTheViews(frame.overlay, frame.size);

    bool newShadows = false;
    if (!frame.shadow.enabled && targets_.ShadowSize() != PlaceholderShadowSize) {
        // Shadows were turned off (a lower quality): the map goes until they come back.
        bool placeholder = false;
        targets_.EnsureShadowMap(PlaceholderShadowSize, placeholder);
        shadowMapValid_ = false;
    }
    if (frame.shadow.enabled && !hidden) {
        bool newMap = false;
        if (targets_.EnsureShadowMap(frame.shadow.mapSize, newMap)) {
            if (newMap) shadowMapValid_ = false;
            if (!ShadowMapCurrent(frame)) {
                DrawShadowMap(frame);
                newShadows = true;
            }
        }
    }

    // A picture that was never drawn, or a new target, holds nothing to keep.
    const bool full = frame.damage.full || fresh || !drewAnything_;
    const std::vector<PixelRect> whole{PixelRect::Of(frame.size)};
    const std::vector<PixelRect>& sceneRects =
        hidden ? std::vector<PixelRect>{} : (full || sceneStale_ ? whole : frame.damage.scene);
    std::vector<PixelRect> finishRects = whole;
    if (!full && !sceneStale_) {
        finishRects = frame.damage.overlay;
        for (const PixelRect& rect : frame.damage.scene)
            finishRects.push_back(rect.Grown(SmoothingReach).Clipped(whole.front()));
        finishRects = MergeRects(std::move(finishRects), 0);
    }

    glEnable(GL_SCISSOR_TEST);
    // What is kept of the scene stands only while nothing but late, depthless things changed.
    DrawScene(frame, sceneRects, !full && !sceneStale_ && !newShadows && targets_.Samples() <= 1);
    sceneStale_ = hidden;
    Finish(frame, finishRects);
    glDisable(GL_SCISSOR_TEST);
    drewAnything_ = true;
    if (presentToWindow_) PresentToWindow(full ? whole : finishRects);

    if (frameNumber_ % EvictEveryFrames == 0) {
        meshes_.Evict(frameNumber_, EvictAfterFrames);
        textures_.Evict(frameNumber_, EvictAfterFrames);
    }
}

void GlRenderBackend::DrawWholeTarget(GLuint texture) const {
    glActiveTexture(GL_TEXTURE0 + MainUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderBackend::Scissor(const PixelRect& rect) const {
    // Scissor rectangles count from the bottom-left corner.
    const glm::ivec2 size = targets_.Size();
    glScissor(rect.min.x, size.y - rect.max.y, rect.Size().x, rect.Size().y);
}

bool GlRenderBackend::ShadowMapCurrent(const RenderFrame& frame) {
    std::vector<ShadowCaster> casters;
    casters.reserve(frame.shadowCasters.size());
    for (const DrawItem& item : frame.shadowCasters)
        casters.push_back({item.mesh, item.mesh->Id(), item.mesh->Version(), item.subMesh, item.model});
    const bool current =
        shadowMapValid_ && casters == shadowCasters_ && frame.shadow.lightViewProjection == shadowProjection_;
    shadowCasters_ = std::move(casters);
    shadowProjection_ = frame.shadow.lightViewProjection;
    return current;
}

void GlRenderBackend::DrawShadowMap(const RenderFrame& frame) {
    if (!shadow_.Valid()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.ShadowFbo());
    glViewport(0, 0, targets_.ShadowSize(), targets_.ShadowSize());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Both faces cast: thin open shapes (channels, planes) would otherwise leak light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The constant counts steps of the map's depth format: 3 steps of 24 bits are 3 / 256 of
    // a 16-bit step, which keeps the bias the shadows were tuned with.
    glPolygonOffset(1.5f, 3.0f / 256.0f);
    shadow_.Use();
    shadow_.Set("uLightViewProjection", frame.shadow.lightViewProjection);
    for (const DrawItem& item : frame.shadowCasters) {
        shadow_.Set("uModel", item.model);
        DrawMesh(item);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMapValid_ = true;
    ++shadowMapsDrawn_;
}

void GlRenderBackend::DrawScene(const RenderFrame& frame, const std::vector<PixelRect>& rects,
                                bool keepable) {
    const CameraView* only = frame.views.size() == 1 ? &frame.views.front() : nullptr;
    const size_t split = backdrop_.Prepare(only, keepable && !rects.empty());
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.Scene());
    glViewport(0, 0, frame.size.x, frame.size.y);
    SrgbWrites(true);
    for (const PixelRect& rect : rects) {
        if (split > 0 && backdrop_.Covers(rect)) {
            // The still scene from its kept pixels, the moving things drawn over it.
            Scissor(rect);
            backdrop_.Restore(rect, frame.size);
            DrawView(frame, *only, rect, split);
            continue;
        }
        // Drawing more than changed is drawing the same pixels again, so the region kept
        // may be larger than the rectangle.
        const PixelRect region = split > 0 ? backdrop_.RegionFor(rect, frame.size) : PixelRect{};
        const PixelRect area = region.Empty() ? rect : region;
        Scissor(area);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!region.Empty()) {
            DrawView(frame, *only, area, 0, split);
            backdrop_.Keep(area, targets_.Scene(), frame.size);
            DrawView(frame, *only, area, split);
        } else {
            for (const CameraView& view : frame.views)
                DrawView(frame, view, area);
        }
        targets_.Resolve({area.min.x, frame.size.y - area.max.y}, {area.max.x, frame.size.y - area.min.y});
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.Scene());
    }
}

void GlRenderBackend::DrawView(const RenderFrame& frame, const CameraView& view, const PixelRect& rect,
                               size_t from, size_t to) {
    GLbitfield clear = 0;
    // A view drawn on from the middle of its items keeps what is already there.
    if (from == 0 && view.clear == CameraClear::SolidColor) {
        const glm::vec4 color = Linear(view.clearColor);
        glClearColor(color.x, color.y, color.z, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (from == 0 && view.clear == CameraClear::DepthOnly) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, targets_.ShadowTexture());
    for (GlProgram* program : {&lit_, &unlit_, &gradient_}) {
        if (!program->Valid()) continue;
        program->Use();
        SetFrameUniforms(*program, frame, view);
    }
    const size_t opaque = view.opaque.size();
    DrawItems(view.opaque, rect, std::min(from, opaque), std::min(to, opaque));
    DrawItems(view.transparent, rect, from > opaque ? from - opaque : 0, to > opaque ? to - opaque : 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Finish(const RenderFrame& frame, const std::vector<PixelRect>& rects) {
    const bool smooth = frame.smoothEdges && targets_.Samples() <= 1 && smooth_.Valid();
    if (frame.overlay) UploadOverlay(*frame.overlay);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.Picture());
    glViewport(0, 0, frame.size.x, frame.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const PixelRect& rect : rects) {
        Scissor(rect);
        if (smooth) {
            SrgbWrites(true);
            smooth_.Use();
            smooth_.Set("uScene", static_cast<int>(MainUnit));
            smooth_.Set("uTexel", 1.0f / glm::vec2(frame.size));
            DrawWholeTarget(targets_.SceneTexture());
        } else {
            // Both targets are sRGB: with the conversion off the bytes are copied as they are.
            SrgbWrites(false);
            targets_.CopySceneToPicture({rect.min.x, frame.size.y - rect.max.y},
                                        {rect.max.x, frame.size.y - rect.min.y});
            glBindFramebuffer(GL_FRAMEBUFFER, targets_.Picture());
        }
        SrgbWrites(true);
        if (frame.overlay) DrawOverlay(*frame.overlay, rect);
    }
    SrgbWrites(false);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderBackend::SetFrameUniforms(GlProgram& program, const RenderFrame& frame, const CameraView& view) {
    program.Set("uViewProjection", view.projection * view.view);
    program.Set("uMainTex", static_cast<int>(MainUnit));
    program.Set("uShadowMap", static_cast<int>(ShadowUnit));
    program.Set("uHasLight", frame.light.present ? 1 : 0);
    program.Set("uLightDirection", frame.light.direction);
    program.Set("uLightColor", Linear3(frame.light.color) * frame.light.intensity);
    program.Set("uShadowStrength", frame.light.shadowStrength);
    program.Set("uShadows", frame.shadow.enabled ? 1 : 0);
    program.Set("uLightViewProjection", frame.shadow.lightViewProjection);
    program.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(targets_.ShadowSize(), 1)));
    program.Set("uShadowNormalOffset", frame.shadow.enabled ? frame.shadow.texelWorldSize * 1.5f : 0.0f);
    program.Set("uAmbientSky", Linear3(frame.ambientSky));
    program.Set("uAmbientGround", Linear3(frame.ambientGround));
    program.Set("uCameraPosition", view.position);
}

GlProgram& GlRenderBackend::ProgramFor(const Material& material) {
    switch (material.Shader()) {
    case ShaderKind::Unlit:
        return unlit_;
    case ShaderKind::Gradient:
        return gradient_;
    case ShaderKind::Lit:
        break;
    }
    return lit_;
}

void GlRenderBackend::DrawItems(const std::vector<DrawItem>& items, const PixelRect& rect, size_t first,
                                size_t last) {
    const GlProgram* current = nullptr;
    for (size_t index = first; index < std::min(last, items.size()); ++index) {
        const DrawItem& item = items[index];
        // Off the screen, or outside the part being drawn.
        if (!item.screenRect.Intersects(rect)) continue;
        GlProgram& program = ProgramFor(*item.material);
        if (!program.Valid()) continue;
        if (&program != current) {
            program.Use();
            current = &program;
        }
        ApplyRenderState(*item.material, item.model);
        SetMaterialUniforms(program, *item.material, item);
        DrawMesh(item);
    }
}

void GlRenderBackend::SetMaterialUniforms(GlProgram& program, const Material& material,
                                          const DrawItem& item) {
    program.Set("uModel", item.model);
    program.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    program.Set("uColor", Linear(ShaderValues::Color(material, "_Color", glm::vec4(1.0f))));
    program.Set("uReceiveShadows", item.receiveShadows ? 1 : 0);

    std::shared_ptr<Texture> materialTexture;
    const Texture* texture = item.mainTexture;
    if (!texture) {
        materialTexture = ShaderValues::TextureOf(material, "_MainTex");
        texture = materialTexture ? materialTexture.get() : Texture::White().get();
    }
    glActiveTexture(GL_TEXTURE0 + MainUnit);
    glBindTexture(GL_TEXTURE_2D, TextureName(texture));

    switch (material.Shader()) {
    case ShaderKind::Lit:
        program.Set("uAOStrength", ShaderValues::Float(material, "_AO_Strength", 1.0f));
        program.Set("uLightAttenuation", ShaderValues::Float(material, "_LightAttenuation", 1.0f));
        program.Set("uTransparencyY", ShaderValues::Vector(material, "_TransparencyY", glm::vec4(0.0f)));
        program.Set("uWinter", ShaderValues::Keyword(material, "_WINTER_ON") ? 1 : 0);
        program.Set("uSnowColor",
                    Linear3(ShaderValues::Color(material, "_SnowColor", {0.95f, 0.97f, 1.0f, 1.0f})));
        program.Set("uColorBottom", Linear3(ShaderValues::Color(material, "_ColorBottom", glm::vec4(1.0f))));
        program.Set("uBottomBleed",
                    glm::vec3(ShaderValues::Vector(material, "_BottomBleed", glm::vec4(0.0f))));
        program.Set("uStripes", ShaderValues::Keyword(material, "_STRIPES_ON") ? 1 : 0);
        program.Set("uStripeColor",
                    Linear(ShaderValues::Color(material, "_StripeColor", {1.0f, 1.0f, 1.0f, 0.5f})));
        program.Set("uStripeScale", ShaderValues::Float(material, "_StripeScale", 4.0f));
        break;
    case ShaderKind::Gradient:
        program.Set("uColorTop",
                    Linear3(ShaderValues::Color(material, "_ColorTop", {0.62f, 0.80f, 0.95f, 1.0f})));
        program.Set("uColorMid",
                    Linear3(ShaderValues::Color(material, "_ColorMid", {0.90f, 0.92f, 0.90f, 1.0f})));
        program.Set("uColorBot",
                    Linear3(ShaderValues::Color(material, "_ColorBot", {0.98f, 0.86f, 0.72f, 1.0f})));
        break;
    case ShaderKind::Unlit:
        break;
    }
}

void GlRenderBackend::ApplyRenderState(const Material& material, const glm::mat4& model) {
    switch (material.Blend()) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::Transparent:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
    if (material.Cull() == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face the viewer; a mirroring matrix turns that around.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
}

void GlRenderBackend::DrawMesh(const DrawItem& item) {
    const GlMesh& mesh = meshes_.Get(*item.mesh, frameNumber_);
    const auto subMesh = static_cast<size_t>(item.subMesh);
    if (subMesh >= mesh.indexCount.size() || mesh.indexCount[subMesh] == 0) return;
    glBindVertexArray(mesh.vao);
    glDrawElements(
        GL_TRIANGLES, mesh.indexCount[subMesh], mesh.indexType,
        reinterpret_cast<void*>(static_cast<uintptr_t>(mesh.firstIndex[subMesh]) * mesh.IndexSize()));
    glBindVertexArray(0);
}

GLuint GlRenderBackend::TextureName(const Texture* texture) {
    return textures_.Get(*texture, frameNumber_);
}

void GlRenderBackend::UploadOverlay(const Overlay2D& overlay) {
    if (overlay.Empty() || !overlay_.Valid()) return;
    std::vector<OverlayVertex> vertices;
    vertices.reserve(overlay.Quads().size() * 6);
    for (const OverlayQuad& quad : overlay.Quads())
        AppendQuad(vertices, quad);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    const size_t bytes = vertices.size() * sizeof(OverlayVertex);
    if (bytes > overlayCapacity_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices.data(), GL_STREAM_DRAW);
        overlayCapacity_ = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawOverlay(const Overlay2D& overlay, const PixelRect& rect) {
    if (overlay.Empty() || !overlay_.Valid()) return;
    const glm::ivec2 size = targets_.Size();
    glBindVertexArray(overlayVao_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlay_.Use();
    overlay_.Set("uScreenSize", glm::vec2(size));
    overlay_.Set("uTexture", static_cast<int>(MainUnit));
    glActiveTexture(GL_TEXTURE0 + MainUnit);

    const auto& quads = overlay.Quads();
    size_t first = 0;
    while (first < quads.size()) {
        size_t end = first + 1;
        while (end < quads.size() && SameBatch(quads[first], quads[end]))
            ++end;
        const OverlayQuad& batch = quads[first];
        PixelRect area = rect;
        if (batch.clip)
            area = area.Clipped(
                {glm::ivec2(glm::floor(batch.clip->min)), glm::ivec2(glm::ceil(batch.clip->max))});
        if (!area.Empty()) {
            glBindTexture(GL_TEXTURE_2D,
                          TextureName(batch.texture ? batch.texture.get() : Texture::White().get()));
            Scissor(area);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6),
                         static_cast<GLsizei>((end - first) * 6));
        }
        first = end;
    }
    Scissor(rect);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderBackend::PresentToWindow(const std::vector<PixelRect>& changed) {
    if (targets_.PictureInWindow()) return;
    if (SrgbEncodedPresent) {
        PresentEncoded();
        return;
    }
    // The picture and the window both hold sRGB bytes; the copy keeps them as they are.
    SrgbWrites(false);
    // A software renderer's back buffer is its own memory, copied to the screen at the
    // swap and kept as it was: only what changed needs copying. Elsewhere buffers may be
    // swapped rather than copied, so the window gets the whole picture every time.
    if (!softwareBackBuffer_) {
        targets_.CopyPictureTo(0, PixelRect::Of(targets_.Size()));
        return;
    }
    for (const PixelRect& rect : changed)
        targets_.CopyPictureTo(0, rect);
}

void GlRenderBackend::PresentEncoded() {
    // The whole picture every time: a browser's canvas keeps nothing of the last frame
    // once it has been shown.
    const glm::ivec2 size = targets_.Size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    present_.Use();
    present_.Set("uPicture", static_cast<int>(MainUnit));
    DrawWholeTarget(targets_.PictureTexture());
    glEnable(GL_DEPTH_TEST);
}

Image GlRenderBackend::ReadPixels() {
    return ReadPixelsDrawnOver({});
}

Image GlRenderBackend::ReadPixelsDrawnOver(const std::function<void()>& drawOver) {
    if (!drewAnything_) return {};
    const glm::ivec2 size = targets_.Size();
    if (drawOver) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.Picture());
        glViewport(0, 0, size.x, size.y);
        drawOver();
    }
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.Picture());
    if (targets_.PictureInWindow()) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures run from the top.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(image.rgba.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<size_t>(size.y - 1 - y)),
                    row, flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    image.rgba = std::move(flipped);
    // The picture's alpha is what blending left there; a picture on the screen is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

void GlRenderBackend::WarmUp(const std::vector<ShaderVariant>& variants) {
    // A target of the scene's formats, as small as a driver allows: the compiled programs
    // depend on what they draw into, not on how much.
    constexpr glm::ivec2 Tiny{8, 8};
    GlFramebuffers target(targets_.Samples());
    bool fresh = false;
    if (!target.EnsureSize(Tiny, fresh)) return;
    // A driver may compile a program again for each layout of vertices it meets: warm up the
    // common ones, every attribute and without uvs (coloured models) or normals (particles).
    const auto triangle = Primitives::Quad(glm::vec2(1.0f));
    const auto layout = [&](bool normals, bool uvs) {
        auto mesh = std::make_shared<Mesh>("Warm-up");
        mesh->SetVertices(triangle->Vertices());
        if (normals) mesh->SetNormals(triangle->Normals());
        mesh->SetColors(triangle->Colors());
        if (uvs) mesh->SetUVs(triangle->UVs());
        mesh->SetIndices(triangle->Indices(0));
        return mesh;
    };
    const std::vector<std::shared_ptr<Mesh>> layouts{triangle, layout(true, false), layout(false, true)};
    RenderFrame frame;
    frame.size = Tiny;
    frame.light.present = true;
    frame.shadow.enabled = true;
    CameraView view;
    view.projection = glm::mat4(1.0f);

    SrgbWrites(true);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Scene());
    glViewport(0, 0, Tiny.x, Tiny.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, targets_.ShadowTexture());
    for (const ShaderVariant& variant : variants) {
        Material material(variant.shader, "Warm-up");
        material.SetBlend(variant.blend);
        material.SetCull(variant.cull);
        GlProgram& program = ProgramFor(material);
        if (!program.Valid()) continue;
        program.Use();
        SetFrameUniforms(program, frame, view);
        DrawItem item;
        item.material = &material;
        ApplyRenderState(material, item.model);
        SetMaterialUniforms(program, material, item);
        for (const auto& mesh : layouts) {
            item.mesh = mesh.get();
            DrawMesh(item);
        }
    }
    // The passes after the scene: the shadow map, edge smoothing and the overlay.
    shadow_.Use();
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.ShadowFbo());
    DrawItem caster;
    for (const auto& mesh : layouts) {
        caster.mesh = mesh.get();
        DrawMesh(caster);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const auto smoothInto = [&](GLuint framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        SrgbWrites(true);
        smooth_.Use();
        DrawWholeTarget(target.SceneTexture());
        SrgbWrites(false);
    };
    if (targets_.PictureInWindow()) {
        // The picture is drawn in the window's own format: warm up there, on a corner that is
        // put back as it was (the window may be showing a picture already).
        const auto copyCorner = [&](GLuint from, GLuint to) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
            glBlitFramebuffer(0, 0, Tiny.x, Tiny.y, 0, 0, Tiny.x, Tiny.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        };
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, Tiny.x, Tiny.y);
        copyCorner(0, target.Picture());
        smoothInto(0);
        copyCorner(target.Picture(), 0);
        glDisable(GL_SCISSOR_TEST);
    } else {
        smoothInto(target.Picture());
    }
    glEnable(GL_DEPTH_TEST);
    // The driver compiles when it draws: wait for it here rather than in the next frame.
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace rivulet::engine::gl
