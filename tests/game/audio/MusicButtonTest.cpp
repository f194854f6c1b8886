// The menu's sound switch: the face it shows for what is stored, and a tap through the real
// pointer path that switches the sound and its face together.
#include "game/audio/SoundKit.h"
#include "game/widgets/WidgetWorld.h"

#include "engine/core/PersistentKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicButton.h"
#include "game/progress/Tags.h"
#include "game/widgets/SpriteLibrary.h"

#include <gtest/gtest.h>
#include <optional>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Builds the switch from its template and compares its faces with the library's sprites by
// pointer, so the library has to return the same sprite each time a name is asked for.
class MusicButtonTest : public ::testing::Test {
protected:
    MusicButton* BuildButton() {
        engine::GameObject* slot = engine::GameObject::Create("Sound");
        SoundTemplates::BuildMusicButton(*slot);
        return slot->GetComponent<MusicButton>();
    }
    static const engine::Sprite* Face(const MusicButton& button) {
        return button.normalRenderer->GetSprite().get();
    }
    static const engine::Sprite* PressedFace(const MusicButton& button) {
        return button.pressedRenderer->GetSprite().get();
    }

    rivulet::testing::WidgetWorld world;
    // Built on the world above, so the order of these two members matters.
    rivulet::testing::SoundKit sound{world.world};
};

TEST_F(MusicButtonTest, ShowsTheOffFacesForAnyStoredValueButOne) {
    sound.BuildManager();
    const std::optional<int> stored[] = {std::nullopt, 1, 0, 2, -1, 100};
    for (const std::optional<int> value : stored) {
        // A missing key is a case of its own, so it is deleted instead of being given some default
        // number.
        if (value)
            engine::PersistentKeys::SetInt(Tags::SOUND_ON, *value);
        else
            engine::PersistentKeys::DeleteKey(Tags::SOUND_ON);
        // The value is stored before the button is built and stepped, so each pass shows what a
        // new button makes of it.
        MusicButton* button = BuildButton();
        world.Step();
        // The sound counts as on when nothing is stored or when the value is exactly 1. So 0, 2,
        // -1 and 100 all show the off faces.
        const bool on = !value || *value == 1;
        EXPECT_EQ(Face(*button), SpriteLibrary::Get(on ? "sound_on" : "sound_off").get())
            << value.value_or(-999);
        EXPECT_EQ(PressedFace(*button),
                  SpriteLibrary::Get(on ? "sound_on_pressed" : "sound_off_pressed").get());
        // Removed at once, so that no two buttons exist together in the next pass.
        engine::DestroyImmediate(button->gameObject);
    }
}

TEST_F(MusicButtonTest, ATapSwitchesTheSoundAndTheFace) {
    SoundManager* manager = sound.BuildManager();
    MusicButton* button = BuildButton();
    world.Step();
    manager->PlaySound(AudioClipEnum::MenuMusic);
    // Gives the music time to get going before the first tap.
    world.StepSeconds(3.0f);

    // The button's object was never moved, so it stands at the origin, and the tap goes to the
    // pixel where the origin appears.
    world.Tap(world.PixelOf({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(SoundManager::soundOn());
    EXPECT_EQ(Face(*button), SpriteLibrary::Get("sound_off").get());
    // The face changes with the tap, but the music is checked only after two seconds, which leaves
    // it time to stop.
    world.StepSeconds(2.0f);
    EXPECT_FALSE(manager->MusicSource->IsPlaying());

    world.Tap(world.PixelOf({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(SoundManager::soundOn());
    EXPECT_EQ(Face(*button), SpriteLibrary::Get("sound_on").get());
    world.StepSeconds(2.0f);
    EXPECT_TRUE(manager->MusicSource->IsPlaying()) << "switching on starts the menu's music";
}

TEST_F(MusicButtonTest, WithoutASoundManagerTheFaceStaysAsBuiltAndATapDoesNothing) {
    // Stored as off on purpose: the face still shows on below, so without a manager the stored
    // value does not reach it.
    engine::PersistentKeys::SetInt(Tags::SOUND_ON, 0);
    MusicButton* button = BuildButton();
    world.Step();
    EXPECT_EQ(Face(*button), SpriteLibrary::Get("sound_on").get());
    world.Tap(world.PixelOf({0.0f, 0.0f, 0.0f}));
    // The fallback -1 tells a deleted key from a stored 0, so this shows that the tap neither
    // changed nor removed the value.
    EXPECT_EQ(engine::PersistentKeys::GetInt(Tags::SOUND_ON, -1), 0);
}

} // namespace
