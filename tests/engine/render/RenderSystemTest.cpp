/*
 * Checks that the render system draws a frame when the picture would change and stays idle
 * otherwise. Each test notes the number of frames drawn, changes something, steps the world and
 * compares the count. Updating and drawing are separate here: world time advances with each step
 * even when nothing is drawn. The overlay tests apply the same rule to a list that is refilled
 * every frame, and the last one checks which overlay is current.
 */
#include "RenderTestWorld.h"

#include "engine/render/Font.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <functional>

namespace rivulet::engine::testing {
namespace {

class RenderSystemTest : public RenderTestWorld {
protected:
    RenderSystemTest() {
        AddCamera();
        box = AddBox("box", {0, 0, 0});
        // Draws the first frame here, so that tests start from a settled picture and count only
        // their own changes.
        runner.Step();
    }

    uint64_t Drawn() { return runner.Renderer().FramesDrawn(); }

    MeshRenderer* box;
};

TEST_F(RenderSystemTest, AStillWorldKeepsUpdatingWithoutDrawing) {
    const uint64_t drawn = Drawn();
    const uint64_t frames = world.time.frameCount;
    runner.Step(30);
    EXPECT_EQ(world.time.frameCount, frames + 30);
    EXPECT_EQ(Drawn(), drawn);
    // The backend's own count must match, which shows that skipped frames never reached it.
    EXPECT_EQ(runner.Backend().FramesRendered(), static_cast<int>(drawn));
}

TEST_F(RenderSystemTest, EveryKindOfVisibleChangeDrawsExactlyOneFrame) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in order on one world and are not undone. Those to the box therefore come
    // before the entry that switches its renderer off. The last entry adds an object, a sprite and
    // a colour, and the three together still cost one frame.
    const Change changes[] = {
        {"a transform",
         [&] {
             box->transform->SetLocalPosition({0, 1, 0});
         }},
        {"a shared mesh", [&] { box->GetComponent<MeshFilter>()->SharedMesh()->SetColors({}); }},
        {"a material",
         [&] {
             box->GetMaterial()->SetColor({0.2f, 0.4f, 0.6f, 1});
         }},
        {"the camera", [&] { Camera::Main()->SetFieldOfView(45); }},
        {"a renderer switched off", [&] { box->SetEnabled(false); }},
        {"render settings", [&] { RenderSettings::Get().SetShadows(ShadowQuality::Off); }},
        {"a global shader value", [&] { RenderSettings::Get().SetGlobalFloat("_AO_Strength", 0.8f); }},
        {"the screen size",
         [&] {
             Screen::SetSize({800, 600});
         }},
        {"a sprite renderer added and tinted",
         [&] {
             auto* sprite = GameObject::Create("s")->AddComponent<SpriteRenderer>();
             sprite->SetSprite(Sprite::Create(Texture::White(), 1.0f));
             sprite->SetColor({1, 0, 0, 1});
         }},
    };
    for (const Change& change : changes) {
        const uint64_t before = Drawn();
        change.apply();
        runner.Step();
        EXPECT_EQ(Drawn(), before + 1) << change.what;
        // Three further steps catch a change that is never marked as seen and would be drawn again
        // each frame.
        runner.Step(3);
        EXPECT_EQ(Drawn(), before + 1) << change.what << " must not keep the screen redrawing";
    }
}

TEST_F(RenderSystemTest, PlacingAnObjectWhereItAlreadyIsDrawsNothing) {
    Transform& placed = *box->transform;
    placed.SetLocalPosition({1, 2, 3});
    placed.SetLocalEulerAngles({10, 20, 30});
    placed.SetLocalScale({2, 2, 2});
    // Uses up the frame owed to the new placement; otherwise it would be charged to the first
    // repeat.
    runner.Step();
    const struct {
        const char* what;
        std::function<void()> apply;
    } repeats[] = {
        {"local position", [&] { placed.SetLocalPosition(placed.LocalPosition()); }},
        {"local rotation", [&] { placed.SetLocalRotation(placed.LocalRotation()); }},
        {"local scale", [&] { placed.SetLocalScale(placed.LocalScale()); }},
        {"world position and rotation",
         [&] { placed.SetPositionAndRotation(placed.Position(), placed.Rotation()); }},
    };
    // Each setter is given the value just read back, so it has to recognise an equal value and not
    // report a change. The last repeat goes through world space and must come out equal as well.
    for (const auto& repeat : repeats) {
        const uint64_t before = Drawn();
        repeat.apply();
        runner.Step();
        EXPECT_EQ(Drawn(), before) << repeat.what;
    }
}

// A pointer that waits fully clear (the tutorial's hand between its showings) is not
// drawn at all: showing it and clearing it again are the only frames it costs.
TEST_F(RenderSystemTest, AClearSpriteCostsNoFrameUntilItShows) {
    auto* sprite = GameObject::Create("hand")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(Texture::White(), 1.0f));
    sprite->SetColor({1, 1, 1, 0});
    // Taken before the sprite's first step, so the count covers its creation too.
    const uint64_t before = Drawn();
    runner.Step(3);
    EXPECT_EQ(Drawn(), before) << "added clear";
    sprite->SetColor({1, 0.5f, 0.5f, 0});
    runner.Step();
    EXPECT_EQ(Drawn(), before) << "tinted while clear";
    sprite->SetColor({1, 1, 1, 0.5f});
    runner.Step();
    EXPECT_EQ(Drawn(), before + 1) << "shown";
    // Clearing costs a frame because the sprite was visible in the last picture and has to be
    // removed from it.
    sprite->SetColor({1, 1, 1, 0});
    runner.Step();
    EXPECT_EQ(Drawn(), before + 2) << "cleared again";
}

// Fills the overlay each frame the way the UI does; `text` decides what it shows.
class OverlayFiller : public Component {
public:
    std::string text = "Level 1";

protected:
    void LateUpdate() override {
        // There may be no current overlay, in which case the text is left out for that frame.
        if (auto* overlay = Overlay2D::Current())
            overlay->AddText(*Font::Default(), text, {10, 10}, 24, glm::vec4(1));
    }
};

TEST_F(RenderSystemTest, AnOverlayRefilledTheSameEachFrameCostsNoRedraw) {
    auto* filler = GameObject::Create("ui")->AddComponent<OverlayFiller>();
    runner.Step();
    const uint64_t drawn = Drawn();
    // The same text is added ten more times, so redrawing has to depend on what the list contains
    // and not on its having been rebuilt.
    runner.Step(10);
    EXPECT_EQ(Drawn(), drawn);
    EXPECT_FALSE(runner.Renderer().Overlay().Empty()) << "the list stays readable between frames";

    filler->text = "Level 2";
    runner.Step();
    EXPECT_EQ(Drawn(), drawn + 1);
    // A disabled component gets no LateUpdate, so nothing refills the overlay and its text
    // vanishes.
    filler->SetEnabled(false);
    runner.Step();
    EXPECT_EQ(Drawn(), drawn + 2) << "an overlay that disappears is a change too";
}

TEST_F(RenderSystemTest, TheCurrentOverlayBelongsToTheLiveRenderSystem) {
    EXPECT_EQ(Overlay2D::Current(), &runner.Renderer().Overlay());
    {
        // A second runner on the same world takes over the current overlay for as long as it
        // lives. When the scope ends, the outer runner's overlay must be current again, not a
        // pointer to the destroyed one.
        HeadlessRunner inner(world);
        EXPECT_EQ(Overlay2D::Current(), &inner.Renderer().Overlay());
    }
    EXPECT_EQ(Overlay2D::Current(), &runner.Renderer().Overlay());
}

} // namespace
} // namespace rivulet::engine::testing
