#pragma once
// The menu's sky: a three-colour gradient per chapter that blends to the next chapter's
// colours over one second when the player browses. The locked and open chapter materials
// take the top colour as their fog colour, so the landscapes sit in the same air.
//
// The chapter carousel's ChapterSelectEvent is connected to OnChapterSelected by whoever
// builds the menu; the carousel opens on SaveManager's current chapter, and so does the
// sky. Every blend starts from the colours shown at that moment.

#include "engine/core/Behaviour.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "game/scenery/GradientPalette.h"

#include <memory>
#include <vector>

namespace rivulet::engine {
class Material;
class MeshRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class BackgroundGradient : public engine::Behaviour {
public:
    // Whether the sky follows the chapters at all.
    bool animate = true;
    // One palette per chapter.
    std::vector<GradientPalette> colors;
    // The background's renderer; the object's own one when not set. Its material becomes
    // the renderer's own copy at Start.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> material;
    engine::RoutineHandle animation;
    engine::Curve curve;

    static constexpr float kBlendSeconds = 1.0f;

    // Blends to the palette of `chapterIndex`; ignored while switched off, when the
    // sky does not animate, or when there is no palette for that chapter.
    void OnChapterSelected(int chapterIndex);

protected:
    void Start() override;

private:
    engine::Routine Blend(GradientPalette target);
    void Apply(const GradientPalette& palette);
    void SetChapterFog(glm::vec4 color);
    GradientPalette Shown() const;
};

} // namespace rivulet::game
