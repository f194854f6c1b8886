#pragma once
// The game's one audio controller. It lives in the start-up scene for the whole run (a
// level scene opened on its own builds its own), owns seven sources, one per kind of
// sound, and answers every request of the game (PlaySound with an AudioClipEnum): which
// clip, on which source, how loud, faded or not. While the player has switched sound off
// every request is ignored.
//
// Fades belong to their source: a new fade, or any new sound, on a source replaces the fade
// running there, so a quick off-and-on can never leave a fade-out behind that stops what
// has just started.
//
// Music loads in the background musicLoadDelay seconds after start (decoding a minute of
// music would stall the first frames); until then music requests find no clip and play
// nothing. The menu plays MenuMusic, a level GameMusic; switching scenes hands one over
// to the other with a short fade, and a level that follows a level keeps its music going.
//
// Sections: instance and setting, sources and clips, requests, fades, scenes and music.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/audio/AudioClipEnum.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::engine {
class AudioSource;
}

namespace rivulet::game {

class SoundManager : public engine::Behaviour {
public:
    // ---- instance and setting ----
    // Null while no manager exists.
    static SoundManager* Instance();

    // The player's sound switch, kept in the persistent key "sound": on only when the
    // stored number is 1 (a missing key reads as 1). Read at every request.
    static bool soundOn();
    static void SetSoundOn(bool on);
    // The music alone, kept in the persistent key "music" the same way: off, the effects
    // still play while sound is on, and no music does.
    static bool musicOn();
    static void SetMusicOn(bool on);

    // ---- sources and clips (set by the template) ----
    engine::Ref<engine::AudioSource> EfxSource;         // taps and the stars
    engine::Ref<engine::AudioSource> MusicSource;       // menu and level music
    engine::Ref<engine::AudioSource> ArcwaysSource;     // faded with the rest; no request plays on it
    engine::Ref<engine::AudioSource> WaterStreamSource; // the water running through the channels
    engine::Ref<engine::AudioSource> WaterFallSource;   // the waterfalls, one loop for all of them
    engine::Ref<engine::AudioSource> WaterMillSource;   // faded with the water; no request plays on it
    engine::Ref<engine::AudioSource> OtherSource;       // wind and the win, layered one-shots

    std::vector<engine::AudioClipPtr> ArcwayTapClips; // one chosen at random per tap
    std::vector<engine::AudioClipPtr> StarClips;      // one per star, in order
    engine::AudioClipPtr WaterStreamClip;
    engine::AudioClipPtr WaterFallClip;
    engine::AudioClipPtr WinGameClip;
    engine::AudioClipPtr WindShrtClip; // the clouds' gust
    // Filled by the background load.
    engine::AudioClipPtr GameMusic;
    engine::AudioClipPtr MenuMusic;

    std::string menuMusicName = "Music/main";
    std::string gameMusicName = "Music/game";
    float musicLoadDelay = 10.0f;

    // ---- requests ----
    // The one entry for every sound of the game; nothing at all while sound is off.
    void PlaySound(AudioClipEnum clipEnum);
    // Switches sound off (fading everything out) or on (starting the scene's music);
    // returns the new setting.
    bool SoundOnOff();
    // Switches the music off (fading it out) or on (the scene's music, while sound is on);
    // returns the new setting.
    bool MusicOnOff();
    // Fades the water sounds out (stream, mill and waterfalls).
    void StopEfxAudioSources();
    // The tap: one of `clips` at random, restarting the effects source.
    void RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips);

    // ---- fades ----
    // Starts FadeIn or FadeOut on `source` in place of the fade running there and returns
    // it. A fade in of no clip does nothing.
    engine::RoutineHandle PlayClipAndFade(engine::AudioClipPtr clip, AudioFade fadeState,
                                          engine::AudioSource* source, bool loop, float maxVolume,
                                          float fadeSpeed);
    // Plays `clip` from volume 0, rising by frame time / fadeSpeed each frame until
    // maxVolume (so fadeSpeed is the seconds a rise by a whole unit would take); a
    // fadeSpeed of 0 or less sets maxVolume at once.
    engine::Routine FadeIn(engine::AudioClipPtr clip, engine::Ref<engine::AudioSource> source, bool loop,
                           float maxVolume, float fadeSpeed);
    // Lowers the volume by frame time / fadeSpeed each frame and stops the source once it
    // is at kSilentVolume or less (at once for a fadeSpeed of 0 or less).
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float fadeSpeed);
    // Which way the fade running on `source` goes; none when no fade runs there.
    std::optional<AudioFade> FadeOn(const engine::AudioSource* source) const;

    static constexpr float kSilentVolume = 0.01f;

    // ---- scenes and music ----
    // Leaving a level fades its water sounds out.
    void OnBeforeSceneUnload(const std::string& sceneName);
    // Every scene switch picks its music. A level has its taps and water loops decoded as
    // it loads; outside a level the effects are let go of once they are silent, and each
    // decodes again when it next plays.
    void OnAfterSceneLoad(const std::string& sceneName);
    // Whether the background load of the music has finished.
    bool MusicLoaded() const { return musicLoaded_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Fade {
        engine::RoutineHandle routine;
        AudioFade direction = AudioFade::FadeIn;
    };

    void PlayOneShot(engine::AudioSource* source, const engine::AudioClipPtr& clip,
                     std::optional<float> volume);
    void WaterFallIn();
    void PlayMusic(const engine::AudioClipPtr& clip, float maxVolume);
    // The music of the content scene now showing: GameMusic in a level, MenuMusic elsewhere.
    void PlaySceneMusic(const std::string& sceneName);
    std::string ContentSceneName() const;
    void PrepareLevelEffects();
    void ReleaseEffects();
    void StopFade(const engine::AudioSource* source);
    engine::RoutineHandle StartFade(engine::AudioSource* source, AudioFade direction,
                                    engine::Routine routine);
    engine::Routine HandOverMusic(engine::AudioClipPtr clip, float maxVolume);
    engine::Routine LoadMusic();

    std::map<const engine::AudioSource*, Fade> fades_;
    std::shared_ptr<engine::AudioClipRequest> menuMusicRequest_;
    std::shared_ptr<engine::AudioClipRequest> gameMusicRequest_;
    bool musicLoaded_ = false;
    bool subscribed_ = false;
};

} // namespace rivulet::game
