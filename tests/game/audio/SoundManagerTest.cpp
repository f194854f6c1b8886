// The sound manager against a recording output: what each request starts (clip, source,
// volume), the fades and their timing, switching sound off and on, the waterfall loop that
// several waterfalls share, taps that cut each other while chimes layer, leaving a level,
// the music of each scene, and the music loaded in the background.
#include "game/audio/SoundKit.h"

#include "engine/audio/AudioTestFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Time.h"
#include "game/progress/Tags.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

using namespace rivulet;
namespace kit = rivulet::testing;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Timing checks count in these frames: a tolerance of 2 * kFrame is about 0.033 s, and one frame
// moves a fade by kFrame / speed, so by about 0.0017 at speed 10 and 0.0033 at speed 5.
constexpr float kFrame = 1.0f / 60.0f;

// Plays requests against a manager whose clips are made by the kit, so each test can check both
// the starts that were recorded and the state of the sources. The background load is out of reach
// here; SoundManagerLoadTest below covers it.
class SoundManagerTest : public ::testing::Test {
protected:
    // The manager is built in the body because it needs the world and the kit, which the member
    // initializers have made by then. One frame passes before a test makes its first request.
    SoundManagerTest() {
        manager = sound.BuildManager();
        world.Step();
    }

    // Needs at least one recorded start, as back() on an empty vector is undefined. The reference
    // points into the vector, so read it before the next request can append to it.
    const kit::SoundKit::Started& Last() const { return sound.started.back(); }
    float VolumeOf(const engine::Ref<engine::AudioSource>& source) const { return source->Volume(); }
    bool Plays(const engine::Ref<engine::AudioSource>& source) const { return source->IsPlaying(); }
    // Seconds until `source` has stopped (its clip and every one-shot silent).
    float SecondsUntilStopped(const engine::Ref<engine::AudioSource>& source, float limit = 10.0f) {
        // Measures game time, not real time, so the result moves in steps of a frame. The limit is
        // turned into a frame count (10 s is about 600 frames); a source that never stops
        // therefore yields roughly the limit, which fails the caller's comparison instead of
        // hanging the test.
        const double start = world.world.time.time;
        world.RunUntil([&] { return !Plays(source); }, static_cast<int>(limit / kFrame));
        return static_cast<float>(world.world.time.time - start);
    }

    // Must stay above the kit: the kit keeps a reference to this world and takes its device out of
    // it on destruction, and members are destroyed in reverse order.
    kit::TestWorld world{kFrame};
    kit::SoundKit sound{world.world};
    SoundManager* manager = nullptr;
};

// The listener reports the volume at the moment of the start, so the looped sounds that fade in
// are expected at 0 and the one-shots at their full volume.
TEST_F(SoundManagerTest, EachRequestStartsItsClipOnItsSourceAtItsVolume) {
    struct Case {
        AudioClipEnum request;
        const char* clip;
        const char* source;
        float volume;
        bool loop;
    };
    // The stars follow each other as the dialog plays them: the second and third keep the
    // volume the first set.
    const Case cases[] = {
        {AudioClipEnum::CloudsIn, "Sounds/wind", "OtherSource", 0.5f, false},
        {AudioClipEnum::WaterStreamIn, "Sounds/water_stream", "WaterStreamSource", 0.0f, true},
        {AudioClipEnum::WaterFallIn, "Sounds/waterfall", "WaterFallSource", 0.0f, true},
        {AudioClipEnum::GameMusic, "Music/game", "MusicSource", 0.0f, true},
        {AudioClipEnum::WinGame, "Sounds/win", "OtherSource", 0.5f, false},
        {AudioClipEnum::FirstStar, "Sounds/star_1", "EfxSource", 0.6f, false},
        {AudioClipEnum::SecondStar, "Sounds/star_2", "EfxSource", 0.6f, false},
        {AudioClipEnum::ThirdStar, "Sounds/star_3", "EfxSource", 0.6f, false},
    };
    for (const Case& c : cases) {
        const size_t before = sound.started.size();
        manager->PlaySound(c.request);
        // Stops the test here if nothing started, since Last() would then describe an earlier
        // request or read an empty list. Exactly one more also rules out a request that starts two
        // sounds.
        ASSERT_EQ(sound.started.size(), before + 1) << c.clip;
        EXPECT_EQ(Last().clip, c.clip);
        EXPECT_EQ(Last().source, c.source) << c.clip;
        EXPECT_FLOAT_EQ(Last().volume, c.volume) << c.clip;
        EXPECT_EQ(Last().loop, c.loop) << c.clip;
        world.Step();
    }

    // Kept out of the table because its clip is picked at random, so just the prefix can be
    // checked. It also follows the stars on the same source, which shows that a tap brings their
    // 0.6 down to its own 0.3.
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    EXPECT_THAT(Last().clip, ::testing::StartsWith("Sounds/tap_"));
    EXPECT_EQ(Last().source, "EfxSource");
    EXPECT_FLOAT_EQ(Last().volume, 0.3f);

    // These requests must start nothing. The second that follows lets a delayed start show up in
    // the count as well.
    const size_t before = sound.started.size();
    for (AudioClipEnum ignored : {AudioClipEnum::CloudsOut, AudioClipEnum::WaterMill,
                                  AudioClipEnum::WaterStreamOut, AudioClipEnum::ArcwayFinishRotate})
        manager->PlaySound(ignored);
    world.StepSeconds(1.0f);
    EXPECT_EQ(sound.started.size(), before) << "accepted and ignored";
}

TEST_F(SoundManagerTest, TapsChooseAmongTheirClipsAtRandom) {
    // A set drops repeats, so its size is the number of different clips heard. Were the choice
    // even among four clips, one given clip would be missed by all 80 taps with a chance of
    // 0.75^80, about 1 in 10 billion.
    std::set<std::string> heard;
    for (int i = 0; i < 80; ++i) {
        manager->PlaySound(AudioClipEnum::ArcwayTap);
        heard.insert(Last().clip);
    }
    // Compared with the manager's own list, so adding a tap clip needs no change here as long as
    // clip names differ.
    EXPECT_EQ(heard.size(), manager->ArcwayTapClips.size());
}

TEST_F(SoundManagerTest, FadeInsReachTheirVolumeInVolumeTimesSpeedSeconds) {
    struct Case {
        AudioClipEnum request;
        // A pointer to member lets a row name its source without a manager at hand; it is applied
        // to this test's manager in the loop.
        engine::Ref<engine::AudioSource> SoundManager::*source;
        float volume;
        float seconds;
    };
    // The seconds are volume times fade speed, so speed means seconds per unit of volume: 0.2 * 10
    // = 2 s, 0.3 * 10 = 3 s, 0.1 * 10 = 1 s, and 0.3 * 5 = 1.5 s for the waterfall.
    const Case cases[] = {
        {AudioClipEnum::MenuMusic, &SoundManager::MusicSource, 0.2f, 2.0f},
        {AudioClipEnum::GameMusic, &SoundManager::MusicSource, 0.3f, 3.0f},
        {AudioClipEnum::WaterStreamIn, &SoundManager::WaterStreamSource, 0.1f, 1.0f},
        {AudioClipEnum::WaterFallIn, &SoundManager::WaterFallSource, 0.3f, 1.5f},
    };
    for (const Case& c : cases) {
        const engine::Ref<engine::AudioSource>& source = manager->*c.source;
        // Both music rows use MusicSource. Stopping it first lets the second fade be measured from
        // a silent source rather than from the menu music still playing.
        source->Stop();
        manager->PlaySound(c.request);
        world.StepSeconds(c.seconds * 0.5f);
        // The rise is linear: game music heading for 0.3 in 3 s stands at 0.15 after 1.5 s. The
        // tolerance of 0.01 leaves room for a few frames of progress, three of them at speed 5.
        EXPECT_NEAR(VolumeOf(source), c.volume * 0.5f, 0.01f) << source->Name() << " half way";
        world.StepSeconds(c.seconds * 0.5f);
        EXPECT_NEAR(VolumeOf(source), c.volume, 1e-4f) << source->Name() << " is there";
        // Waiting past the end shows that the fade neither overshoots nor falls back, and that the
        // source is not stopped as it would be after a fade-out.
        world.StepSeconds(2.0f);
        EXPECT_FLOAT_EQ(VolumeOf(source), c.volume) << source->Name() << " stays";
        EXPECT_TRUE(Plays(source));
    }
}

TEST_F(SoundManagerTest, AFadeOutFromVTakesAboutVTimesItsSpeedThenStopsTheSource) {
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    // Longer than the 1.5 s fade-in, so the fade-out is known to begin at the full 0.3.
    world.StepSeconds(2.0f);
    ASSERT_FLOAT_EQ(VolumeOf(manager->WaterFallSource), 0.3f);

    manager->PlaySound(AudioClipEnum::WaterFallOut); // fade speed 1
    // At speed 1 the volume 0.3 takes 0.3 * 1 = 0.3 s, or 18 frames, with two frames allowed
    // either way.
    EXPECT_NEAR(SecondsUntilStopped(manager->WaterFallSource), 0.3f, 2.0f * kFrame);
    EXPECT_FLOAT_EQ(VolumeOf(manager->WaterFallSource), 0.0f);
    // The source reporting silence is not enough; the output must have let go of the looping voice
    // too.
    EXPECT_TRUE(sound.recorder->VoicesOf("Sounds/waterfall").empty());
}

// No frame is stepped between the requests and the checks, so a zero speed has to set the final
// volume and the playing state within the call itself.
TEST_F(SoundManagerTest, AFadeSpeedOfZeroFinishesAtOnce) {
    const engine::AudioClipPtr loop = sound.Clip("Sounds/water_stream");
    manager->PlayClipAndFade(loop, AudioFade::FadeIn, manager->WaterStreamSource.get(), true, 0.4f, 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(manager->WaterStreamSource), 0.4f);
    EXPECT_TRUE(Plays(manager->WaterStreamSource));
    // A fade-out is given no clip: it acts on whatever the source is playing.
    manager->PlayClipAndFade(nullptr, AudioFade::FadeOut, manager->WaterStreamSource.get(), false, 0.0f,
                             0.0f);
    EXPECT_FALSE(Plays(manager->WaterStreamSource));
}

// Three seconds cover the longest fade-in used here (music, 2 s), so the fade-outs start from
// known volumes. The calls are cleared just before the switch, leaving the recorder with what
// switching off causes.
TEST_F(SoundManagerTest, SwitchingSoundOffFadesEverythingOutAndIgnoresEveryRequest) {
    manager->PlaySound(AudioClipEnum::MenuMusic);
    manager->PlaySound(AudioClipEnum::WaterStreamIn);
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    world.StepSeconds(3.0f);
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    sound.recorder->ClearCalls();

    // The return value is the new state, and the same state is stored. Reading the key with a
    // default of -1 tells a stored 0 from a key that was never written.
    EXPECT_FALSE(manager->SoundOnOff());
    EXPECT_EQ(engine::PersistentKeys::GetInt(Tags::SOUND_ON, -1), 0);
    EXPECT_FALSE(SoundManager::soundOn());
    // Music 0.2 and the waterfall 0.3 at speed 5, the stream 0.1 at speed 10.
    world.StepSeconds(0.8f);
    // Music needs about 0.2 * 5 = 1 s and the waterfall about 0.3 * 5 = 1.5 s, so both must still
    // sound at 0.8 s and be silent at 1.6 s. An abrupt cut would fail here.
    EXPECT_TRUE(Plays(manager->MusicSource));
    EXPECT_TRUE(Plays(manager->WaterFallSource));
    world.StepSeconds(0.8f);
    for (const auto* source : {manager->MusicSource.get(), manager->WaterStreamSource.get(),
                               manager->WaterFallSource.get(), manager->EfxSource.get()})
        EXPECT_FALSE(source->IsPlaying()) << source->Name();
    EXPECT_TRUE(sound.recorder->Voices().empty());

    // Each voice was stopped only once its volume had come down to 0.01.
    using Call = engine::RecordingAudioBackend::Call;
    // Zeros are left out on purpose: a final drop to 0 just before the stop would hide a cut from
    // a high volume, whereas the last volume above 0 shows how loud the voice really was.
    std::map<engine::VoiceId, float> lastHeard; // the last volume above 0 of each voice
    for (const Call& call : sound.recorder->Calls()) {
        if (call.kind == Call::Kind::SetVolume && call.volume > 0.0f) lastHeard[call.voice] = call.volume;
        if (call.kind == Call::Kind::Stop) {
            EXPECT_LE(lastHeard[call.voice], 0.01f) << call.clip;
        }
    }

    const size_t before = sound.started.size();
    // Walks the request numbers from 0 up to ArcwayFinishRotate. An enumerator added after that
    // one is not covered until this bound moves.
    for (int request = 0; request <= static_cast<int>(AudioClipEnum::ArcwayFinishRotate); ++request)
        manager->PlaySound(static_cast<AudioClipEnum>(request));
    world.StepSeconds(1.0f);
    EXPECT_EQ(sound.started.size(), before);
    EXPECT_TRUE(sound.recorder->Voices().empty());
}

TEST_F(SoundManagerTest, SwitchingSoundBackOnAtOnceLeavesTheMusicPlaying) {
    manager->PlaySound(AudioClipEnum::MenuMusic);
    world.StepSeconds(3.0f);
    // The fade-out would take about a second. After 0.1 s the music has come down from 0.2 to
    // roughly 0.18 and still plays when sound is switched on again.
    EXPECT_FALSE(manager->SoundOnOff());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(manager->SoundOnOff());
    EXPECT_EQ(engine::PersistentKeys::GetInt(Tags::SOUND_ON, -1), 1);
    // The fade-out of the music was replaced by the new fade-in, and cannot stop it.
    world.StepSeconds(3.0f);
    EXPECT_TRUE(Plays(manager->MusicSource));
    EXPECT_FLOAT_EQ(VolumeOf(manager->MusicSource), 0.2f);
    // A tap right after switching on is not cut by the effects' fade-out either.
    EXPECT_FALSE(manager->SoundOnOff());
    // Off and on happen in the same frame, so the effects' fade-out is cancelled before it has run
    // for a frame.
    EXPECT_TRUE(manager->SoundOnOff());
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    // Must stay below the tap's length of 0.2 s, or the source would be silent simply because the
    // clip had ended.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(Plays(manager->EfxSource));
    EXPECT_FLOAT_EQ(VolumeOf(manager->EfxSource), 0.3f);
}

TEST_F(SoundManagerTest, MusicOffFadesTheMusicOutAndLeavesTheEffects) {
    manager->PlaySound(AudioClipEnum::MenuMusic);
    world.StepSeconds(3.0f);
    EXPECT_FALSE(manager->MusicOnOff());
    EXPECT_EQ(engine::PersistentKeys::GetInt(Tags::MUSIC_ON, -1), 0);
    // A music source that never stopped would give about 10 here, the helper's default limit.
    EXPECT_LT(SecondsUntilStopped(manager->MusicSource), 1.5f);

    const size_t before = sound.started.size();
    manager->PlaySound(AudioClipEnum::GameMusic);
    manager->PlaySound(AudioClipEnum::MenuMusic);
    world.Step();
    EXPECT_EQ(sound.started.size(), before) << "no music while it is off";
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    world.Step();
    EXPECT_TRUE(Plays(manager->EfxSource)) << "the effects go on";

    // On again: the scene's music comes back while sound is on, and not while it is off.
    EXPECT_FALSE(manager->SoundOnOff());
    EXPECT_TRUE(manager->MusicOnOff());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Plays(manager->MusicSource));
    EXPECT_TRUE(manager->SoundOnOff());
    world.StepSeconds(3.0f);
    EXPECT_TRUE(Plays(manager->MusicSource));
}

TEST_F(SoundManagerTest, TheWaterfallLoopRestartsOnlyWhenItWasFadingOut) {
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    world.StepSeconds(2.0f);
    // Counted after the first start, so later comparisons show whether a request restarted the
    // loop or left it alone.
    const size_t starts = sound.started.size();

    // A second waterfall while the loop plays at full volume: the loop carries on.
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    world.Step();
    EXPECT_EQ(sound.started.size(), starts);
    EXPECT_FLOAT_EQ(VolumeOf(manager->WaterFallSource), 0.3f);

    // The last waterfall stops and a new one starts before the loop has faded: the fade-out
    // stops, and the loop starts again from 0 and rises back to full.
    manager->PlaySound(AudioClipEnum::WaterFallOut);
    // Half of the 0.3 s fade-out, which leaves the loop at about 0.15. The assertion makes sure
    // the next request really arrives in mid-fade.
    world.StepSeconds(0.15f);
    ASSERT_TRUE(Plays(manager->WaterFallSource));
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    ASSERT_EQ(sound.started.size(), starts + 1);
    EXPECT_EQ(Last().clip, "Sounds/waterfall");
    EXPECT_FLOAT_EQ(Last().volume, 0.0f);
    // Covers the 1.5 s rise and lasts well beyond the point where the old fade-out would have
    // stopped the source had it gone on.
    world.StepSeconds(2.0f);
    EXPECT_TRUE(Plays(manager->WaterFallSource));
    EXPECT_FLOAT_EQ(VolumeOf(manager->WaterFallSource), 0.3f);
}

TEST_F(SoundManagerTest, QuickTapsCutEachOtherWhileChimesAndTheWinLayer) {
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    // Three frames are 0.05 s, and with the one after the second tap about 0.067 s. The first tap
    // lasts 0.2 s, so a single remaining voice proves that it was cut rather than finished.
    world.Step(3);
    manager->PlaySound(AudioClipEnum::ArcwayTap);
    world.Step();
    int taps = 0;
    for (const auto& voice : sound.recorder->Voices())
        taps += voice.clip.starts_with("Sounds/tap_") ? 1 : 0;
    EXPECT_EQ(taps, 1) << "the second tap restarts the effects source";

    // The last check comes about 0.72 s after these requests, within the 1.5 s of a star and the
    // 2.5 s of the win and the wind. All five must therefore still sound, though the stars share
    // one source and the win and the wind another.
    manager->PlaySound(AudioClipEnum::WinGame);
    manager->PlaySound(AudioClipEnum::CloudsIn);
    manager->PlaySound(AudioClipEnum::FirstStar);
    world.StepSeconds(0.35f);
    manager->PlaySound(AudioClipEnum::SecondStar);
    world.StepSeconds(0.35f);
    manager->PlaySound(AudioClipEnum::ThirdStar);
    world.Step();
    for (const char* clip : {"Sounds/star_1", "Sounds/star_2", "Sounds/star_3", "Sounds/win", "Sounds/wind"})
        EXPECT_EQ(sound.recorder->VoicesOf(clip).size(), 1u) << clip;
}

TEST_F(SoundManagerTest, LeavingTheLevelFadesTheWaterOutAndKeepsTheMusic) {
    manager->PlaySound(AudioClipEnum::GameMusic);
    manager->PlaySound(AudioClipEnum::WaterStreamIn);
    manager->PlaySound(AudioClipEnum::WaterFallIn);
    // Game music rises for 0.3 * 10 = 3 s, the longest of the three fades, so afterwards the music
    // and the water are at full volume.
    world.StepSeconds(3.0f);

    manager->OnBeforeSceneUnload(std::string(Tags::SCENE_MENU));
    world.StepSeconds(1.0f);
    EXPECT_TRUE(Plays(manager->WaterStreamSource)) << "only the level's unload stops the water";

    manager->OnBeforeSceneUnload(std::string(Tags::SCENE_GAME));
    // Speed 10: the stream (0.1) is gone after about a second, the waterfall (0.3) two later.
    EXPECT_NEAR(SecondsUntilStopped(manager->WaterStreamSource), 0.9f, 2.0f * kFrame);
    EXPECT_NEAR(SecondsUntilStopped(manager->WaterFallSource), 2.0f, 2.0f * kFrame);
    EXPECT_TRUE(Plays(manager->MusicSource));
    EXPECT_FLOAT_EQ(VolumeOf(manager->MusicSource), 0.3f);
}

TEST_F(SoundManagerTest, EachSceneHasItsMusicHandedOverWithAShortFade) {
    manager->OnAfterSceneLoad(std::string(Tags::SCENE_MENU));
    world.StepSeconds(3.0f);
    ASSERT_EQ(manager->MusicSource->Clip(), manager->MenuMusic);

    manager->OnAfterSceneLoad(std::string(Tags::SCENE_GAME));
    // Three frames into the handover the source must still hold the old clip, already quieter.
    // Swapping the clip at once would cut the menu music.
    world.StepSeconds(0.05f);
    EXPECT_EQ(manager->MusicSource->Clip(), manager->MenuMusic) << "the menu's music fades first";
    EXPECT_LT(VolumeOf(manager->MusicSource), 0.2f);
    // The game music needs 3 s to rise, so this leaves up to a second for the menu music to fade
    // away first.
    world.StepSeconds(4.0f);
    EXPECT_EQ(manager->MusicSource->Clip(), manager->GameMusic);
    EXPECT_FLOAT_EQ(VolumeOf(manager->MusicSource), 0.3f);

    // The next level keeps the music going rather than starting it again.
    const size_t starts = sound.started.size();
    manager->OnAfterSceneLoad(std::string(Tags::SCENE_GAME));
    world.StepSeconds(1.0f);
    EXPECT_EQ(sound.started.size(), starts);
    EXPECT_FLOAT_EQ(VolumeOf(manager->MusicSource), 0.3f);
}

// The real background load: files that the recording output never reads.
class SoundManagerLoadTest : public ::testing::Test {
protected:
    // The clips that BuildManager filled in are removed again and its unreachable delay is
    // replaced by 10 s, both before the first frame. The files are empty, so the recorder is told
    // the length of the menu music.
    SoundManagerLoadTest() {
        content.Write("Music/main.ogg", {});
        content.Write("Music/game.ogg", {});
        sound.recorder->SetClipLength("Music/main", 64.0f);
        manager = sound.BuildManager();
        manager->MenuMusic = manager->GameMusic = nullptr;
        manager->musicLoadDelay = 10.0f;
        world.Step();
    }
    // The decode runs on a loading thread, which a fast headless frame may outrun.
    bool RunUntilMusicLoaded() {
        return world.RunUntil(
            [this] {
                // Frames before the delay run at full speed. Once it is reached, each frame
                // without music sleeps a millisecond of real time, which gives the loading thread
                // a chance to finish while game time advances.
                const bool loading = world.world.time.time >= manager->musicLoadDelay;
                if (loading && !manager->MusicLoaded())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // The cap of 1200 frames is 20 s of game time, twice the delay. If the load has
                // not finished by then, RunUntil gives up and the caller's assertion fails.
                return manager->MusicLoaded();
            },
            1200);
    }

    // Declared first so that the folder exists before the world and the kit, and is destroyed
    // after them.
    engine::testing::AudioTestFolder content;
    kit::TestWorld world{kFrame};
    kit::SoundKit sound{world.world};
    SoundManager* manager = nullptr;
};

// Switching sound on at 2 s asks for music that has no clip yet, which must start nothing and must
// not hurry the load. The music then starts by itself once the load is done, without a further
// request.
TEST_F(SoundManagerLoadTest, MusicComesTenSecondsAfterStartEvenWhenSoundIsSwitchedOnBefore) {
    EXPECT_FALSE(manager->SoundOnOff());
    world.StepSeconds(2.0f);
    EXPECT_TRUE(manager->SoundOnOff());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(manager->MusicSource->IsPlaying()) << "no music clip yet";
    EXPECT_FALSE(manager->MusicLoaded());

    ASSERT_TRUE(RunUntilMusicLoaded());
    // The delay counts from the start of the world, not from the switch at 2 s. The 0.5 s of slack
    // is 30 frames for the loading thread to finish.
    EXPECT_NEAR(world.world.time.time, 10.0, 0.5);
    ASSERT_TRUE(manager->MenuMusic);
    EXPECT_EQ(manager->MenuMusic->Name(), "Music/main");
    ASSERT_TRUE(manager->GameMusic);
    EXPECT_TRUE(manager->MusicSource->IsPlaying());
    EXPECT_EQ(manager->MusicSource->Clip(), manager->MenuMusic) << "the test world shows no level";
}

// Loading must not start music while sound is off, yet the clips must be kept: switching on later
// plays them straight away, and the fade-in of 0.2 * 10 = 2 s is just complete at the final check.
TEST_F(SoundManagerLoadTest, MusicLoadedWhileSoundIsOffStaysQuiet) {
    EXPECT_FALSE(manager->SoundOnOff());
    ASSERT_TRUE(RunUntilMusicLoaded());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(manager->MusicSource->IsPlaying());
    EXPECT_TRUE(manager->SoundOnOff());
    world.StepSeconds(2.0f);
    EXPECT_NEAR(manager->MusicSource->Volume(), 0.2f, 1e-4f);
}

} // namespace
