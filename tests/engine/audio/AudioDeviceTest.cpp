// Finding clips by name, loading them in the background, and the SDL_mixer output
// itself (on SDL's dummy driver, so no sound card is needed).
#include "engine/audio/AudioDevice.h"
#include "AudioTestFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace rivulet::engine;
using rivulet::engine::testing::AudioTestFolder;

namespace {

// The folder is declared before the device, so it exists and is the resources root before the
// device is built, and is removed only after the device has gone.
class AudioDeviceTest : public ::testing::Test {
protected:
    AudioTestFolder content;
    // The device takes ownership of this pointer on the next line and frees it. The tests keep the
    // raw pointer just to set clip lengths, so it must not be deleted or used after the device.
    RecordingAudioBackend* recorder = new RecordingAudioBackend;
    AudioDevice device{std::unique_ptr<AudioBackend>(recorder)};
};

// The files can be empty, since this backend is told the clip's length under its name without an
// extension instead of decoding anything.
TEST_F(AudioDeviceTest, FindsClipsByNamePreferringOggAndSharesThem) {
    content.Write("Music/main.ogg", {});
    content.Write("Music/main.wav", {});
    recorder->SetClipLength("Music/main", 42.0f);

    AudioClipPtr clip = device.LoadClip("Music/main");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Music/main");
    EXPECT_EQ(clip->Length(), 42.0f);
    // Comparing the pointers proves that the second load returned the same clip object, not an
    // equal copy.
    EXPECT_EQ(device.LoadClip("Music/main"), clip);
    EXPECT_EQ(&AudioDevice::Current(), &device);
}

// A well-formed name with no file gives a null clip and no log line, unlike a malformed name,
// which is reported as an error.
TEST_F(AudioDeviceTest, AMissingClipIsAbsentWithoutComplaint) {
    LogCapture log;
    EXPECT_FALSE(device.LoadClip("Sounds/nothing"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioDeviceTest, NamesThatCouldLeaveTheResourcesFolderAreErrors) {
    content.Write("Sounds/tap.wav", {});
    AudioTestFolder::WriteFile(content.Base() / "secret.wav", {}); // what "../secret" would reach
    for (const char* name :
         {"../secret", "Sounds/../../secret", "/secret", "", "Sounds//tap", "Sounds\\tap", "./Sounds/tap"}) {
        // A new capture for each name keeps a message from an earlier round from satisfying this
        // one.
        LogCapture log;
        EXPECT_FALSE(device.LoadClip(name)) << name;
        // Even a refused name gives back a request that can be dereferenced; only its clip is
        // null.
        EXPECT_FALSE(device.LoadClipAsync(name)->Clip()) << name;
        EXPECT_TRUE(log.Contains("audio: clip \"" + std::string(name) + "\": not a resource name")) << name;
    }
    // The same file loads under its plain name, so the odd spellings above were refused for their
    // form and not because the file was missing.
    EXPECT_TRUE(device.LoadClip("Sounds/tap"));
}

TEST_F(AudioDeviceTest, BackgroundLoadFinishesOnAPollAndFillsTheCache) {
    content.Write("Music/main.ogg", {});
    auto request = device.LoadClipAsync("Music/main");
    // The decode runs on a thread, so frames are given real time to pass.
    World world;
    // Each Step gives the device its turn as one of the world's systems, as in a running game.
    world.AddSystem(&device);
    // A steady clock is not moved by changes to the system time. If the load never finishes, the
    // loop gives up after ten seconds and the assertion below fails instead of the test hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        world.Step(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The device is taken out before the assertion, because a failed ASSERT returns from the test
    // at once and would leave the device registered with the world.
    world.RemoveSystem(&device);
    ASSERT_TRUE(request->IsDone());

    ASSERT_TRUE(request->Clip());
    EXPECT_EQ(device.LoadClip("Music/main"), request->Clip());
    EXPECT_TRUE(device.LoadClipAsync("Music/main")->IsDone()) << "a known clip is done at once";

    // With no file to decode there is nothing to wait for, so the request is done at once with a
    // null clip.
    auto missing = device.LoadClipAsync("Music/none");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Clip());
}

// Three devices are alive here, the fixture's being the oldest. Ending the middle one leaves the
// newest current; ending the newest must then skip the one already gone and fall back to the
// fixture's.
TEST_F(AudioDeviceTest, TheLatestLiveDeviceIsCurrentEvenWhenDevicesEndOutOfOrder) {
    auto first = std::make_unique<AudioDevice>(std::make_unique<RecordingAudioBackend>());
    auto second = std::make_unique<AudioDevice>(std::make_unique<RecordingAudioBackend>());
    first.reset();
    EXPECT_EQ(&AudioDevice::Current(), second.get());
    second.reset();
    EXPECT_EQ(&AudioDevice::Current(), &device);
}

// --- the SDL_mixer output on SDL's dummy driver ---

class MixerTest : public ::testing::Test {
protected:
    // Opens the mixer on the dummy driver. A failure is recorded with EXPECT, since ASSERT cannot
    // be used in a function that returns a value, and the recording backend is handed back so that
    // the caller still has something to run on.
    static std::unique_ptr<AudioBackend> OpenDummy() {
        auto backend = MixerAudioBackend::Open({"dummy"});
        EXPECT_TRUE(backend) << (backend ? "" : backend.error().message);
        if (!backend) return std::make_unique<RecordingAudioBackend>();
        // The backend has a single owner, so it has to be moved out of the result; returning
        // value() without the move would not compile.
        return std::move(backend).value();
    }
    // Whether a looping source in a fresh world reports the clip playing.
    static bool PlaysLooped(const AudioClipPtr& clip) {
        World world;
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        // Looping keeps the answer independent of the clip's length, which is only 0.1 s in the
        // silent test below.
        source->SetLoop(true);
        source->Play();
        return source->IsPlaying();
    }
    AudioTestFolder content;
};

TEST_F(MixerTest, DecodesAWavAndPlaysItThroughASource) {
    // The integer division gives 5512 samples, which at 22050 Hz last 0.24998 s, so the length is
    // compared with a tolerance.
    content.Write("Sounds/tap.wav", AudioTestFolder::Wav(22050 / 4));
    AudioDevice device(OpenDummy());
    AudioClipPtr clip = device.LoadClip("Sounds/tap");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.25f, 0.001f);

    EXPECT_TRUE(PlaysLooped(clip));
}

// Music plays from its file on the mixer's one stream, never on a channel of its own; the
// next streamed clip takes the stream over, and what ended the first stays ended for it.
TEST_F(MixerTest, StreamedClipsShareTheMusicStreamAndTheNextTakesItOver) {
    content.Write("Music/main.wav", AudioTestFolder::Wav(22050 * 2));
    content.Write("Music/game.wav", AudioTestFolder::Wav(22050 * 2));
    content.Write("Sounds/tap.wav", AudioTestFolder::Wav(22050 * 2));
    AudioDevice device(OpenDummy());
    // Loads a clip for streaming and waits up to ten seconds for it, returning null if it failed
    // or ran out of time. No world is stepped here: polling IsDone is enough to see the request
    // finish.
    auto load = [&](const char* name) {
        auto request = device.LoadClipAsync(name, ClipLoad::Streamed);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return request->Clip();
    };
    const AudioClipPtr menu = load("Music/main");
    const AudioClipPtr game = load("Music/game");
    ASSERT_TRUE(menu && game);
    EXPECT_NEAR(menu->Length(), 2.0f, 0.01f);

    AudioBackend& backend = device.Backend();
    // This effect loops before any music starts, so the checks below can tell whether the stream
    // took its channel.
    const VoiceId tap = backend.Play(*device.LoadClip("Sounds/tap"), 0.5f, true);
    const VoiceId first = backend.Play(*menu, 0.5f, true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(backend.IsPlaying(first));

    // Nothing stops the first voice by hand; starting the second is what ends it.
    const VoiceId second = backend.Play(*game, 0.5f, true);
    EXPECT_FALSE(backend.IsPlaying(first));
    EXPECT_TRUE(backend.IsPlaying(second));
    EXPECT_TRUE(backend.IsPlaying(tap)) << "the music took no channel from the sounds";
    // The first id is stale by now. Stop has to match the id to the voice that holds the stream,
    // or this call would silence the second clip.
    backend.Stop(first);
    EXPECT_TRUE(backend.IsPlaying(second)) << "stopping an ended voice leaves the stream alone";
    backend.Stop(second);
    EXPECT_FALSE(backend.IsPlaying(second));

    // The capture starts only now, so the messages it sees come from the broken file. Its six
    // bytes are too few even for the 12-byte RIFF header.
    LogCapture log;
    content.Write("Music/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    EXPECT_FALSE(load("Music/broken"));
    EXPECT_TRUE(log.Contains((content.Resources() / "Music/broken.wav").string()))
        << "the error names the file";
}

// An effect costs nothing until it first plays, in 16-bit mono at the mixer's 44.1 kHz.
// Released, it goes once it is silent (a Play before then keeps it) and decodes again
// when it next plays.
TEST_F(MixerTest, AnEffectIsDecodedWhenFirstPlayedAndLetGoOfOnceSilent) {
    content.Write("Sounds/tap.wav", AudioTestFolder::Wav(22050 / 4));
    content.Write("Sounds/star.wav", AudioTestFolder::Wav(22050 / 4));
    AudioDevice device(OpenDummy());
    AudioBackend& backend = device.Backend();
    const AudioClipPtr tap = device.LoadClip("Sounds/tap");
    const AudioClipPtr star = device.LoadClip("Sounds/star");
    ASSERT_TRUE(tap && star);
    EXPECT_NEAR(tap->Length(), 0.25f, 0.001f) << "the length comes from the file's header";
    EXPECT_EQ(backend.DecodedBytes(), 0u);

    const VoiceId tapVoice = backend.Play(*tap, 0.5f, true);
    // The quarter second becomes about 11025 samples at 44.1 kHz, two bytes each, so 22050 bytes.
    // The 64 bytes of tolerance allow for 32 samples of rounding when the rate is converted.
    const size_t oneClip = backend.DecodedBytes();
    EXPECT_NEAR(static_cast<double>(oneClip), 0.25 * 44100 * 2, 64.0);
    const VoiceId starVoice = backend.Play(*star, 0.5f, true);
    EXPECT_EQ(backend.DecodedBytes(), 2 * oneClip);

    // Both clips are released while their looping voices still sound, so the count must not drop
    // yet.
    device.Release(tap);
    device.Release(star);
    backend.Advance(0.1f);
    EXPECT_EQ(backend.DecodedBytes(), 2 * oneClip) << "playing sounds keep what they play";
    EXPECT_TRUE(backend.IsPlaying(tapVoice));

    backend.Stop(tapVoice);
    // This Play comes after the release and cancels it for the star, so the star stays decoded
    // even when both its voices are stopped. The tap gets no such Play and is dropped.
    const VoiceId starAgain = backend.Play(*star, 0.5f, true);
    backend.Stop(starVoice);
    backend.Stop(starAgain);
    backend.Advance(0.1f);
    EXPECT_EQ(backend.DecodedBytes(), oneClip) << "the silent tap went; the star, played again, stayed";

    // The clip handle outlives its samples: playing it decodes the file again and the count
    // returns to two clips.
    EXPECT_TRUE(backend.IsPlaying(backend.Play(*tap, 0.5f, true)));
    EXPECT_EQ(backend.DecodedBytes(), 2 * oneClip);
}

TEST_F(MixerTest, AnUnreadableFileIsAnErrorNamingIt) {
    content.Write("Sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    // This file has a complete header but no samples, so it covers an empty clip, while the other
    // covers a header cut short.
    content.Write("Sounds/empty.wav", AudioTestFolder::Wav(0));
    AudioDevice device(OpenDummy());
    for (const char* name : {"Sounds/broken", "Sounds/empty"}) {
        LogCapture log;
        EXPECT_FALSE(device.LoadClip(name)) << name;
        // Each failure is logged exactly once, and the ASSERT also protects the indexing of the
        // first line below.
        ASSERT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_NE(log.Lines()[0].text.find((content.Resources() / name).string() + ".wav"), std::string::npos)
            << log.Lines()[0].text;
    }
}

TEST_F(MixerTest, WithoutASoundOutputTheGameRunsSilentAfterOneWarning) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // that the pointer serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto device = AudioDevice::OpenDefault();
    // The environment is restored before the first assertion, since a failed ASSERT would return
    // and leave the bad driver name for the tests that follow.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("the game runs silent"), std::string::npos);

    content.Write("Sounds/tap.wav", AudioTestFolder::Wav(2205));
    AudioClipPtr clip = device->LoadClip("Sounds/tap");
    ASSERT_TRUE(clip) << "clips still load while silent";
    EXPECT_TRUE(PlaysLooped(clip));
}

} // namespace
