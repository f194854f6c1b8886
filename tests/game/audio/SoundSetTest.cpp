// The shipped sound set as the game reads it: every clip the sound manager names is there
// and decodes through SDL_mixer (on its silent driver), one-shots are short, and the music
// runs a minute or more before it loops.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerAudioBackend.h"
#include "game/scenes/SoundTemplates.h"

#include <gtest/gtest.h>

using namespace rivulet;

namespace {

TEST(SoundSet, EveryClipTheGameNamesIsShippedAndDecodesInTheMixer) {
    auto mixer = engine::MixerAudioBackend::Open({"dummy"});
    ASSERT_TRUE(mixer) << mixer.error().message;
    engine::AudioDevice device(std::move(mixer).value());
    for (const std::string& name : game::SoundTemplates::AllClipNames()) {
        const engine::AudioClipPtr clip = device.LoadClip(name);
        ASSERT_TRUE(clip) << name << " is missing or does not decode";
        if (name.starts_with("Music/")) {
            EXPECT_GE(clip->Length(), 60.0f) << name;
        } else {
            EXPECT_LT(clip->Length(), 10.0f) << name;
            // An effect decodes whole on its first play.
            const size_t before = device.Backend().DecodedBytes();
            const engine::VoiceId voice = device.Backend().Play(*clip, 0.0f, false);
            EXPECT_NE(voice, 0u) << name << " does not play";
            EXPECT_GT(device.Backend().DecodedBytes(), before) << name;
            device.Backend().Stop(voice);
        }
        EXPECT_GT(clip->Length(), 0.1f) << name;
    }
}

} // namespace
