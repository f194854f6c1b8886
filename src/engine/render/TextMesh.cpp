/*
 * Turns a string into one mesh of glyph quads and offers it to the renderer as a single draw item.
 * Setters that affect the geometry only store their value and set a dirty flag, so several changes
 * in a row cost one rebuild. That rebuild happens when draw items are collected or the glyphs are
 * counted. The size query skips the mesh and measures the text with the same scale, so it is right
 * even while a rebuild is pending.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinMaterials.h"

namespace rivulet::engine {
namespace {

// The anchors are declared row by row, three to a row, so remainder and quotient split them:
// LowerCenter is 7, which gives column 1 and row 2. Reordering the enum would break both helpers.
int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

TextAlignment AlignmentOf(TextAnchor anchor) {
    switch (Column(anchor)) {
    case 0:
        return TextAlignment::Left;
    case 1:
        return TextAlignment::Center;
    default:
        return TextAlignment::Right;
    }
}

} // namespace

TextMesh::TextMesh() : material_(BuiltinMaterials::Text()), mesh_(std::make_shared<Mesh>("Text")) {
    SetCastShadows(false);
    SetReceiveShadows(false);
}

void TextMesh::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Invalidate();
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    Invalidate();
}

void TextMesh::SetCharacterSize(float worldHeight) {
    characterSize_ = worldHeight;
    Invalidate();
}

void TextMesh::SetColor(glm::vec4 color) {
    if (color_ == color) return;
    color_ = color;
    Invalidate();
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    Invalidate();
}

void TextMesh::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : BuiltinMaterials::Text();
    // The material is not part of the geometry, so the mesh stays valid and only the change is
    // announced.
    Changed();
}

void TextMesh::Invalidate() {
    dirty_ = true;
    Changed();
}

const Font* TextMesh::UsedFont() const {
    if (font_) return font_.get();
    // Looked up once, on first use; a null result is kept too.
    static const std::shared_ptr<Font> fallback = Font::Default();
    return fallback.get();
}

glm::vec2 TextMesh::LocalSize() const {
    const Font* font = UsedFont();
    if (!font) return glm::vec2(0.0f);
    const float pixelSize = font->BakedPixelSize();
    // Local units per layout pixel: with a character size of 2, an ascent of 30 and a descent of
    // 10, a pixel is 2 / 40 = 0.05 units.
    const float scale = characterSize_ / (font->Ascent(pixelSize) + font->Descent(pixelSize));
    return font->Measure(text_, pixelSize) * scale;
}

int TextMesh::GlyphCount() {
    if (dirty_) Rebuild();
    return mesh_->VertexCount() / 4;
}

void TextMesh::Rebuild() {
    // Cleared before the font check, so a text without a font is not rebuilt again until a setter
    // invalidates it.
    dirty_ = false;
    const Font* font = UsedFont();
    if (!font) {
        mesh_->Clear();
        return;
    }
    const float pixelSize = font->BakedPixelSize();
    const float scale = characterSize_ / (font->Ascent(pixelSize) + font->Descent(pixelSize));
    std::vector<GlyphQuad> glyphs;
    font->Layout(text_, pixelSize, AlignmentOf(anchor_), glyphs);

    // Layout pixels run y down from the first line's top, and the lines are already
    // aligned on x = 0 by the anchor's column; the anchor row moves the box so that its
    // top, middle or bottom sits on the origin.
    const glm::vec2 box = font->Measure(text_, pixelSize);
    // For a box 80 pixels high in the middle row, top is 40, so the quads run from +40 down to -40
    // before scaling.
    const float top = Row(anchor_) == 0 ? 0.0f : Row(anchor_) == 1 ? box.y * 0.5f : box.y;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    vertices.reserve(glyphs.size() * 4);
    uvs.reserve(glyphs.size() * 4);
    indices.reserve(glyphs.size() * 6);
    for (const GlyphQuad& glyph : glyphs) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const float x0 = glyph.min.x * scale;
        const float x1 = glyph.max.x * scale;
        const float y0 = (top - glyph.max.y) * scale; // bottom edge
        const float y1 = (top - glyph.min.y) * scale; // top edge
        vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        // The larger v goes to the bottom vertices, because y was flipped above while v still
        // grows downwards.
        uvs.insert(uvs.end(), {{glyph.uvMin.x, glyph.uvMax.y},
                               {glyph.uvMin.x, glyph.uvMin.y},
                               {glyph.uvMax.x, glyph.uvMin.y},
                               {glyph.uvMax.x, glyph.uvMax.y}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Taken before the move below empties the vector.
    const size_t count = vertices.size();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetNormals(std::vector<glm::vec3>(count, glm::vec3(0, 0, -1)));
    // The colour is baked into the vertices, which is why a new colour needs a rebuild.
    mesh_->SetColors(std::vector<glm::vec4>(count, color_));
    mesh_->SetIndices(std::move(indices));
}

void TextMesh::CollectDrawItems(const ViewContext&, std::vector<DrawItem>& out) {
    if (dirty_) Rebuild();
    const Font* font = UsedFont();
    if (!font || mesh_->VertexCount() == 0) return;
    DrawItem item = MakeItem();
    // The item holds plain pointers, so this component must keep the mesh, material and font alive
    // until it has been drawn.
    item.mesh = mesh_.get();
    item.material = material_.get();
    item.mainTexture = font->Atlas().get();
    item.model = transform->LocalToWorldMatrix();
    item.worldBounds = mesh_->GetBounds().Transformed(item.model);
    out.push_back(item);
}

} // namespace rivulet::engine
