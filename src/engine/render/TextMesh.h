#pragma once
// A 3D text: glyph quads in the object's x-y plane (y up), facing -z, drawn from the
// font's atlas in the transparent pass. One line is `CharacterSize()` world units tall
// from descent to ascent; '\n' starts a new line. The anchor says which point of the
// text's box sits at the object's origin, and its horizontal part also aligns the lines.
// Without a font (the default font missing) nothing is drawn.

#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace rivulet::engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class TextMesh : public Renderer {
public:
    TextMesh();

    const std::string& Text() const { return text_; }
    // UTF-8; malformed bytes show as the replacement glyph.
    void SetText(std::string text);
    // Null: the default font.
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float worldHeight);
    // sRGB with straight alpha.
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Size of the text's box in local units (after the next rebuild it matches what draws).
    glm::vec2 LocalSize() const;
    // The glyph quads drawn (4 vertices each), for tests and layout.
    int GlyphCount();

    void CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) override;

private:
    void Invalidate();
    void Rebuild();
    const Font* UsedFont() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    float characterSize_ = 1.0f;
    glm::vec4 color_{1.0f};
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_;
    bool dirty_ = true;
};

} // namespace rivulet::engine
