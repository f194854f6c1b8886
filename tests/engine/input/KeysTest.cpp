// Keys through the bridge: their codes and modifiers, which device is in use, a key pressing
// an object as a tap would, and back answered by whoever reads it first.
#include "engine/input/Keys.h"
#include "PointerScene.h"
#include "engine/input/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using rivulet::engine::testing::PointerScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class KeysTest : public ::testing::Test, protected PointerScene {
protected:
    // Builds the event by hand so that the modifiers travel in the key event itself; the other
    // fields stay zero.
    void KeyWith(SDL_Keycode key, Uint16 modifiers) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        Send(event);
    }
};

TEST_F(KeysTest, KeysArriveByTheEngineCodesWithTheirModifiers) {
    struct Case {
        SDL_Keycode sym;
        Uint16 modifiers;
        // Holds the key, then Ctrl, then Shift, with flags left out being false. Left and right
        // modifiers count alike: KMOD_RCTRL and KMOD_LCTRL both set the second field.
        InputSystem::KeyPress press;
    };
    const Case cases[] = {
        {SDLK_UP, 0, {Keys::Up}},
        {SDLK_DOWN, 0, {Keys::Down}},
        {SDLK_LEFT, 0, {Keys::Left}},
        {SDLK_RIGHT, 0, {Keys::Right}},
        {SDLK_PAGEDOWN, 0, {Keys::PageDown}},
        {SDLK_RETURN, 0, {Keys::Enter}},
        {SDLK_KP_ENTER, 0, {Keys::Enter}},
        {SDLK_SPACE, 0, {Keys::Space}},
        {SDLK_TAB, KMOD_LSHIFT, {Keys::Tab, false, true}},
        {SDLK_w, 0, {'w'}},
        {SDLK_z, KMOD_RCTRL, {'z', true}},
        {SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, {'z', true, true}},
    };
    for (const Case& c : cases) {
        KeyWith(c.sym, c.modifiers);
        Frame();
        // No key-up is ever sent, yet each frame lists only its own press, so a press lasts a
        // single frame.
        EXPECT_THAT(input.KeysPressedThisFrame(), ElementsAre(c.press)) << SDL_GetKeyName(c.sym);
    }
    // Relies on the last case, Ctrl+Shift+Z, still being this frame's press, so it must come
    // before the next Frame. Modifiers have to match exactly.
    EXPECT_FALSE(input.WasPressedThisFrame({'z', true})) << "Ctrl+Shift+Z is not Ctrl+Z";
    Frame();
    EXPECT_THAT(input.KeysPressedThisFrame(), IsEmpty());
}

TEST_F(KeysTest, TheDeviceInUseIsTheOneUsedLast) {
    // The pointer is the answer before any event has arrived.
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Pointer);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frame();
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Keyboard);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Keyboard) << "back is no change of device";

    MouseMove({300, 300});
    Frame();
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Pointer);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frame();
    // Same position as the earlier move, so it does not take over from the keyboard. A button
    // press at that very spot does.
    MouseMove({300, 300});
    Frame();
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Keyboard) << "the window repeating where the mouse is";
    MouseDown({300, 300});
    Frame();
    EXPECT_EQ(input.LastUsed(), InputSystem::Device::Pointer);
}

TEST_F(KeysTest, ActivatingAnObjectPressesReleasesAndClicksIt) {
    GameObject* piece = Piece("piece", {0.0f, 0.0f, 0.0f});
    // A bystander: its name must not turn up in the calls, which shows that only the named object
    // is pressed.
    Piece("other", {3.0f, 0.0f, 0.0f});
    Frame();
    input.Activate(piece);
    EXPECT_THAT(calls, IsEmpty()) << "it waits for the input step";
    Frame();
    // One input step delivers the whole tap, in the order down, up, click.
    EXPECT_THAT(calls, ElementsAre("down piece #-100", "up piece #-100", "click piece #-100"));

    calls.clear();
    // Switched off before Activate is called, so the request must come to nothing in the next
    // input step.
    piece->SetActive(false);
    input.Activate(piece);
    Frame();
    EXPECT_THAT(calls, IsEmpty()) << "an inactive object is not pressed";
}

TEST_F(KeysTest, BackConsumedByOneReaderIsGoneForTheRest) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    ASSERT_TRUE(Input::BackPressedThisFrame());
    // Consumed through the input object but read through the static Input, so both must share one
    // state. The second read is in the same frame, which shows that consuming cleared it and not
    // the passing of time.
    input.ConsumeBack();
    EXPECT_FALSE(Input::BackPressedThisFrame());
}

} // namespace
