// The level's back button: it can be pressed only once it has faded in, never while it
// fades, and not at all after a win or a loss until a restart shows it again.
#include "WidgetWorld.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Style.h"
#include "game/rules/GameManager.h"
#include "game/widgets/BackButton.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Places a 200 by 200 back button in the middle of a canvas, where the tap at (640, 360) lands,
// and counts the clicks that reach it. The GameManager is created before the button, so it is
// there when BackButton starts in the first stepped frame.
class BackButtonTest : public ::testing::Test {
protected:
    BackButtonTest() {
        session = engine::GameObject::Create("Session")->AddComponent<GameManager>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* object = engine::GameObject::Create("Back", &canvas->transform);
        object->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.5f}, {200, 200});
        object->AddComponent<engine::UiImage>();
        button = object->AddComponent<engine::UiButton>();
        back = object->AddComponent<BackButton>();
        button->onClick.Subscribe([this] { ++clicks; });
        world.Step();
    }

    float Alpha() const { return back->canvasRenderer->alpha; }
    bool Usable() const { return button->IsInteractable(); }
    // Taps once and tells whether the tap got through.
    bool TapGetsThrough() {
        // Compares the count before and after, so clicks from earlier taps in the same test don't
        // matter.
        const int before = clicks;
        world.Tap({640, 360});
        return clicks > before;
    }

    rivulet::testing::WidgetWorld world;
    // The waits in the tests are multiples of this duration, so they follow a change of the style.
    const float fade = Style::Instance()->style.cameraAnimDuration;
    GameManager* session = nullptr;
    engine::UiButton* button = nullptr;
    BackButton* back = nullptr;
    int clicks = 0;
};

TEST_F(BackButtonTest, ItFadesInOneCameraMoveAfterTheLevelStartsAndOnlyThenWorks) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(TapGetsThrough());
    // One duration passes before the fade begins, so 1.5 lands part-way through it. The further
    // duration below brings the total to 2.5, past the end of the fade.
    world.StepSeconds(fade * 1.5f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_FALSE(TapGetsThrough()) << "not while it fades in";
    world.StepSeconds(fade);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(TapGetsThrough());
}

TEST_F(BackButtonTest, AWinOrALossHidesItUntilARestartShowsItAgain) {
    // Three durations cover the first wait and the fade, so the button is in use before the level
    // ends.
    world.StepSeconds(fade * 3.0f);
    ASSERT_TRUE(Usable());
    // Both endings run in one test: the loss starts from the button that the restart after the win
    // brought back.
    for (engine::Event<>* end : {&session->GameWinEvent, &session->GameLoseEvent}) {
        end->Raise();
        // No frame has been stepped since the event, so the button must be switched off by the
        // event itself and not by the fade.
        EXPECT_FALSE(Usable()) << "off the moment the level ends";
        // Long enough for a whole appearance, so a button that wrongly came back would be seen.
        world.StepSeconds(fade * 3.0f);
        EXPECT_EQ(Alpha(), 0.0f);
        EXPECT_FALSE(TapGetsThrough()) << "and it stays off";

        session->RestartEvent.Raise();
        world.StepSeconds(fade * 0.5f);
        EXPECT_FALSE(Usable()) << "a restart fades it in first";
        // Now 1.5 durations after the restart the button works, while at the level's start it was
        // still fading at that point.
        world.StepSeconds(fade);
        EXPECT_TRUE(TapGetsThrough());
    }
}

} // namespace
