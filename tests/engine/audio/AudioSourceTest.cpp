// Sources against the recording backend: what reaches the output for play, one-shots,
// loops, stop and volume, and when sounds end as the world's frames go by.
#include "engine/audio/AudioSource.h"
#include "AudioTestFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

using namespace rivulet::engine;
using rivulet::engine::testing::AudioTestFolder;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

namespace {

using Call = RecordingAudioBackend::Call;
// Clips end on whole frames of this length: the 0.25 s tap during the third, the 0.5 s star on the
// fifth and the 1 s music on the tenth.
constexpr float Frame = 0.1f;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        content.Write("Sounds/tap.wav", {});
        content.Write("Sounds/star.wav", {});
        content.Write("Music/main.ogg", {});
        recorder->SetClipLength("Sounds/tap", 0.25f);
        recorder->SetClipLength("Sounds/star", 0.5f);
        recorder->SetClipLength("Music/main", 1.0f);
        // The device joins the world's systems so that stepping the world moves the recorded
        // voices forward.
        world.AddSystem(&device);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        tap = device.LoadClip("Sounds/tap");
        star = device.LoadClip("Sounds/star");
        music = device.LoadClip("Music/main");
    }
    // The device is unregistered while both it and the world are still alive, before the members
    // are destroyed.
    ~AudioSourceTest() override { world.RemoveSystem(&device); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(Frame);
    }
    // Lists the clips in the order of the recorder's voices, where a newly started voice goes
    // last.
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> clips;
        for (const auto& voice : recorder->Voices())
            clips.push_back(voice.clip);
        return clips;
    }

    AudioTestFolder content;
    RecordingAudioBackend* recorder = new RecordingAudioBackend;
    // The device owns the recorder, and the raw pointer above stays valid for as long as the
    // device does.
    AudioDevice device{std::unique_ptr<AudioBackend>(recorder)};
    // Declared after the device and so destroyed before it: sources that go down with the world
    // still have a live device behind them.
    World world;
    // Not owned here: it belongs to its game object and must not be used once that object is
    // destroyed.
    AudioSource* source = nullptr;
    AudioClipPtr tap, star, music;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAndEndsItAfterItsLength) {
    ASSERT_TRUE(tap);
    source->SetClip(tap);
    source->SetVolume(0.3f);
    source->Play();

    // The call holds the kind, the voice id, the clip, the volume and whether it loops. Voice ids
    // start at 1.
    EXPECT_THAT(recorder->Calls(), ElementsAre(Call{Call::Kind::Play, 1, "Sounds/tap", 0.3f, false}));
    EXPECT_TRUE(source->IsPlaying());
    // Two frames make 0.2 s, short of the tap's 0.25 s; the third brings it to 0.3 s and ends it.
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClipInsteadOfLayeringIt) {
    source->SetClip(tap);
    source->Play();
    Frames(1);
    source->Play();

    ASSERT_EQ(recorder->Voices().size(), 1u);
    EXPECT_EQ(recorder->Voices()[0].elapsed, 0.0f);
    // The calls run Play, Stop, Play, so index 1 is the stop of the first voice before its
    // replacement starts.
    EXPECT_EQ(recorder->Calls()[1], (Call{Call::Kind::Stop, 1, "Sounds/tap", 1.0f, false}));
}

TEST_F(AudioSourceTest, OneShotsLayerOnTopAndOutliveARestart) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(star);
    source->PlayOneShot(star, 0.5f);
    EXPECT_THAT(PlayingClips(), ElementsAre("Music/main", "Sounds/star", "Sounds/star"));
    EXPECT_FLOAT_EQ(recorder->Voices()[2].volume, 0.5f);

    // Only the voice from the earlier Play is stopped. Its replacement is a new voice, so the
    // music moves from first to last place while both stars carry on.
    source->Play();
    EXPECT_THAT(PlayingClips(), ElementsAre("Sounds/star", "Sounds/star", "Music/main"));

    // Five frames add up to the star's full 0.5 s.
    Frames(5);
    EXPECT_THAT(PlayingClips(), ElementsAre("Music/main")) << "one-shots end after their length, loops go on";
    EXPECT_TRUE(source->IsPlaying());
}

// IsPlaying speaks only for the voice started by Play, so it stays false while the recorder holds
// a sounding one-shot.
TEST_F(AudioSourceTest, OneShotsDoNotCountAsPlaying) {
    source->PlayOneShot(star);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(recorder->Voices().size(), 1u);
}

TEST_F(AudioSourceTest, LoopIsReadWhenPlayStarts) {
    source->SetClip(tap);
    source->SetLoop(true);
    source->Play();
    source->SetLoop(false);
    // Twenty frames are 2 s, eight times the tap's length, so only a voice that kept the loop
    // setting from its start can still sound. The next Play picks up the new setting and ends
    // within three frames.
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();
    Frames(3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShot) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(tap);
    source->PlayOneShot(star);
    source->Stop();

    EXPECT_THAT(recorder->Voices(), IsEmpty());
    EXPECT_FALSE(source->IsPlaying());
    source->Stop(); // nothing left to stop: no second round of calls
    // Three plays and three stops make six calls; the second Stop adds none.
    EXPECT_EQ(recorder->Calls().size(), 6u);
}

TEST_F(AudioSourceTest, VolumeAppliesAtOnceToTheClipAndScaledToOneShots) {
    source->SetClip(music);
    source->Play();
    source->PlayOneShot(star, 0.5f);
    // A sounding one-shot keeps its own scale, so the new volume reaches it as 0.4 * 0.5 = 0.2,
    // while the clip gets 0.4 itself.
    source->SetVolume(0.4f);

    ASSERT_EQ(recorder->Voices().size(), 2u);
    EXPECT_FLOAT_EQ(recorder->Voices()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(recorder->Voices()[1].volume, 0.2f);
}

// NaN needs a case of its own because every ordered comparison with it is false, so a plain clamp
// would let it through. Here it has to become silence.
TEST_F(AudioSourceTest, VolumeStaysWithinZeroAndOne) {
    const struct {
        float given;
        float kept;
    } cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        source->SetVolume(c.given);
        EXPECT_EQ(source->Volume(), c.kept) << "given " << c.given;
    }
    source->SetVolume(1.0f);
    source->PlayOneShot(tap, 3.0f);
    EXPECT_FLOAT_EQ(recorder->Voices().back().volume, 1.0f) << "a loud one-shot is capped at full volume";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(star);
    source->gameObject->SetActive(false);
    EXPECT_THAT(recorder->Voices(), IsEmpty());

    source->Play();
    source->PlayOneShot(star);
    EXPECT_THAT(recorder->Voices(), IsEmpty()) << "an inactive source plays nothing";

    source->gameObject->SetActive(true);
    source->Play();
    // The silence is checked after one more frame, which gives the destruction time to take
    // effect.
    Destroy(source->gameObject);
    Frames(1);
    EXPECT_THAT(recorder->Voices(), IsEmpty());
}

TEST_F(AudioSourceTest, PlayWithoutAClipOnlyStops) {
    source->SetClip(music);
    source->Play();
    // With the clip taken away, Play still ends the earlier voice but starts no new one, and a
    // null one-shot is ignored.
    source->SetClip(nullptr);
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_THAT(recorder->Voices(), IsEmpty());
}

TEST_F(AudioSourceTest, AClipOfAnotherDeviceIsRefusedWithAWarning) {
    AudioClipPtr foreign;
    {
        // The other device ends with this block while its clip lives on, so the source is given a
        // clip whose device no longer exists.
        AudioDevice other(std::make_unique<RecordingAudioBackend>());
        foreign = other.LoadClip("Sounds/tap");
    }
    LogCapture log;
    source->SetClip(foreign);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The refusal must be told in the log, since Play itself reports nothing to its caller.
    EXPECT_TRUE(log.Contains("loaded by another audio device"));
}

} // namespace
