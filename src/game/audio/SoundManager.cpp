/*
 * Turns sound requests into plays and fades on a fixed set of audio sources. PlaySound checks the
 * stored switch and picks source, clip and volume; gradual changes run as routines that move the
 * volume a little each frame. fades_ remembers the latest routine for a source, so StartFade and
 * StopFade can end it before another sound takes over. Scene events fade out the water, prepare or
 * release clips and ask for music. Music requests do nothing until LoadMusic has filled in the
 * clips, after which it asks again for the scene then showing.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/ManagerInstance.h"
#include "game/flow/SceneController.h"
#include "game/progress/Tags.h"

#include <algorithm>

namespace rivulet::game {
namespace {

ManagerInstance<SoundManager> instance;

// Levels and fade speeds (seconds per whole unit of volume). The loops sit low under the
// one-shots: the water is a bed, the taps and chimes are what the player listens for.
constexpr float kTapVolume = 0.3f;
constexpr float kWindVolume = 0.5f;
constexpr float kWinVolume = 0.5f;
constexpr float kFirstStarVolume = 0.6f;
constexpr float kStreamVolume = 0.1f;
// Speed times volume gives the length of a fade: 10 seconds per unit over a rise of 0.1 is one
// second.
constexpr float kStreamFadeSpeed = 10.0f;
constexpr float kFallVolume = 0.3f;
// The fall rises to 0.3 in 1.5 seconds but is gone in about 0.3.
constexpr float kFallFadeInSpeed = 5.0f;
constexpr float kFallFadeOutSpeed = 1.0f;
constexpr float kGameMusicVolume = 0.3f;
constexpr float kMenuMusicVolume = 0.2f;
// The level's music takes 3 seconds to reach 0.3, the menu's 2 seconds to reach 0.2.
constexpr float kMusicFadeSpeed = 10.0f;
// Leaving a level or switching sound off.
constexpr float kWaterStopSpeed = 10.0f;
constexpr float kSwitchOffSpeed = 5.0f;
// One music gives way to the other within half a second, before the new one rises.
constexpr float kMusicHandOverSpeed = 2.0f;

} // namespace

// ---- instance and setting ----

SoundManager* SoundManager::Instance() {
    return instance.get();
}

bool SoundManager::soundOn() {
    return engine::PersistentKeys::GetInt(Tags::SOUND_ON, 1) == 1;
}

void SoundManager::SetSoundOn(bool on) {
    engine::PersistentKeys::SetInt(Tags::SOUND_ON, on ? 1 : 0);
}

bool SoundManager::musicOn() {
    return engine::PersistentKeys::GetInt(Tags::MUSIC_ON, 1) == 1;
}

void SoundManager::SetMusicOn(bool on) {
    engine::PersistentKeys::SetInt(Tags::MUSIC_ON, on ? 1 : 0);
}

void SoundManager::Awake() {
    instance.Claim(this);
}

void SoundManager::Start() {
    // Without a scene controller no scene events arrive; the music is then started by the end of
    // LoadMusic alone.
    if (SceneController* controller = SceneController::Instance()) {
        controller->AfterSceneLoad.Subscribe(this, &SoundManager::OnAfterSceneLoad);
        controller->BeforeSceneUnload.Subscribe(this, &SoundManager::OnBeforeSceneUnload);
        subscribed_ = true;
    }
    StartRoutine(LoadMusic());
}

void SoundManager::OnDisable() {
    SceneController* controller = SceneController::Instance();
    // The controller may be gone before this manager is, and the flag keeps handlers that were
    // never added from being removed.
    if (subscribed_ && controller) {
        controller->AfterSceneLoad.Unsubscribe(this, &SoundManager::OnAfterSceneLoad);
        controller->BeforeSceneUnload.Unsubscribe(this, &SoundManager::OnBeforeSceneUnload);
    }
    subscribed_ = false;
}

void SoundManager::OnDestroy() {
    instance.Release(this);
}

// ---- requests ----

void SoundManager::PlaySound(AudioClipEnum clipEnum) {
    if (!soundOn()) return;
    switch (clipEnum) {
    case AudioClipEnum::ArcwayTap:
        RandomizeSfx(ArcwayTapClips);
        break;
    case AudioClipEnum::CloudsIn:
        PlayOneShot(OtherSource.get(), WindShrtClip, kWindVolume);
        break;
    case AudioClipEnum::CloudsOut:
    case AudioClipEnum::WaterMill:
    case AudioClipEnum::WaterStreamOut:
    case AudioClipEnum::ArcwayFinishRotate:
        // Heard already in what starts them (the wind, the tap) or in the water bed.
        break;
    case AudioClipEnum::WaterStreamIn:
        // Each request sets the clip again and starts from volume 0; unlike WaterFallIn, nothing
        // here looks for a loop that is already playing.
        PlayClipAndFade(WaterStreamClip, AudioFade::FadeIn, WaterStreamSource.get(), true, kStreamVolume,
                        kStreamFadeSpeed);
        break;
    case AudioClipEnum::WaterFallIn:
        WaterFallIn();
        break;
    case AudioClipEnum::WaterFallOut:
        // A fade out works on whatever the source is playing, so the clip, loop and maximum volume
        // passed here are not used.
        PlayClipAndFade(nullptr, AudioFade::FadeOut, WaterFallSource.get(), false, 0.0f, kFallFadeOutSpeed);
        break;
    case AudioClipEnum::GameMusic:
        PlayMusic(GameMusic, kGameMusicVolume);
        break;
    case AudioClipEnum::MenuMusic:
        PlayMusic(MenuMusic, kMenuMusicVolume);
        break;
    case AudioClipEnum::WinGame:
        PlayOneShot(OtherSource.get(), WinGameClip, kWinVolume);
        break;
    case AudioClipEnum::FirstStar:
        // A template with too few star clips gives null here, which PlayOneShot ignores.
        PlayOneShot(EfxSource.get(), StarClips.size() > 0 ? StarClips[0] : nullptr, kFirstStarVolume);
        break;
    case AudioClipEnum::SecondStar:
        // No volume means the source keeps the one it has. Right after the first star that is 0.6,
        // but a tap in between leaves it at kTapVolume, 0.3, because taps use the same source.
        PlayOneShot(EfxSource.get(), StarClips.size() > 1 ? StarClips[1] : nullptr, std::nullopt);
        break;
    case AudioClipEnum::ThirdStar:
        PlayOneShot(EfxSource.get(), StarClips.size() > 2 ? StarClips[2] : nullptr, std::nullopt);
        break;
    }
}

bool SoundManager::SoundOnOff() {
    if (soundOn()) {
        // This also starts a fade on the waterfall, which the loop below replaces with a faster
        // one: from 0.3 it is silent in about 1.5 seconds instead of 3. The stream and the mill
        // keep the slower fade.
        StopEfxAudioSources();
        for (engine::AudioSource* source :
             {WaterFallSource.get(), EfxSource.get(), MusicSource.get(), ArcwaysSource.get()})
            PlayClipAndFade(nullptr, AudioFade::FadeOut, source, false, 0.0f, kSwitchOffSpeed);
        SetSoundOn(false);
    } else {
        // The setting has to be stored first, since PlaySceneMusic goes through PlaySound, which
        // returns at once while sound is off.
        SetSoundOn(true);
        PlaySceneMusic(ContentSceneName());
    }
    return soundOn();
}

bool SoundManager::MusicOnOff() {
    if (musicOn()) {
        SetMusicOn(false);
        PlayClipAndFade(nullptr, AudioFade::FadeOut, MusicSource.get(), false, 0.0f, kSwitchOffSpeed);
    } else {
        // Stored before the request because PlayMusic reads it. While all sound is off, PlaySound
        // drops the request and only the setting changes.
        SetMusicOn(true);
        PlaySceneMusic(ContentSceneName());
    }
    return musicOn();
}

void SoundManager::StopEfxAudioSources() {
    for (engine::AudioSource* source :
         {WaterStreamSource.get(), WaterMillSource.get(), WaterFallSource.get()})
        PlayClipAndFade(nullptr, AudioFade::FadeOut, source, false, 0.0f, kWaterStopSpeed);
}

void SoundManager::RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips) {
    engine::AudioSource* source = EfxSource.get();
    if (!source || clips.empty()) return;
    // The index is used unchecked, so the upper bound must be exclusive: four clips need 0 to 3.
    const int index = engine::Random::Shared().Range(0, static_cast<int>(clips.size()));
    // This must come before the volume is set. A fade out still running from SoundOnOff would
    // lower the new volume on the next frame and end by stopping the source.
    StopFade(source);
    source->SetVolume(kTapVolume);
    source->SetClip(clips[static_cast<size_t>(index)]);
    // Restarting cuts the tap before: quick taps click one after another, never pile up.
    source->Play();
}

void SoundManager::PlayOneShot(engine::AudioSource* source, const engine::AudioClipPtr& clip,
                               std::optional<float> volume) {
    // Returning before StopFade means that a missing clip leaves the source, and any fade on it,
    // untouched.
    if (!source || !clip) return;
    StopFade(source);
    if (volume) source->SetVolume(*volume);
    source->PlayOneShot(clip);
}

void SoundManager::WaterFallIn() {
    engine::AudioSource* source = WaterFallSource.get();
    if (!source) return;
    // A further waterfall while the loop plays (or rises) changes nothing: one loop stands
    // for all of them. Only a loop on its way out starts again.
    if (source->IsPlaying() && FadeOn(source) != AudioFade::FadeOut) return;
    PlayClipAndFade(WaterFallClip, AudioFade::FadeIn, source, true, kFallVolume, kFallFadeInSpeed);
}

// ---- fades ----

engine::RoutineHandle SoundManager::PlayClipAndFade(engine::AudioClipPtr clip, AudioFade fadeState,
                                                    engine::AudioSource* source, bool loop, float maxVolume,
                                                    float fadeSpeed) {
    if (!source) return {};
    if (fadeState == AudioFade::FadeOut) return StartFade(source, fadeState, FadeOut(source, fadeSpeed));
    // Checked before StartFade, so a request without a clip does not end the fade already running
    // on the source.
    if (!clip) return {};
    return StartFade(source, fadeState, FadeIn(std::move(clip), source, loop, maxVolume, fadeSpeed));
}

// The source is held as a Ref because it can be destroyed while the routine waits for a frame. It
// is therefore tested again after each wait before being touched.
engine::Routine SoundManager::FadeIn(engine::AudioClipPtr clip, engine::Ref<engine::AudioSource> source,
                                     bool loop, float maxVolume, float fadeSpeed) {
    if (!source) co_return;
    const float target = std::clamp(maxVolume, 0.0f, 1.0f);
    source->SetClip(std::move(clip));
    // With a fadeSpeed of 0 or less the volume starts at the target, so the loop below never runs
    // and never divides by that speed.
    source->SetVolume(fadeSpeed > 0.0f ? 0.0f : target);
    source->SetLoop(loop);
    source->Play();
    while (source && source->Volume() < target) {
        co_await engine::NextFrame{};
        if (!source) co_return;
        // At 60 frames a second and a fadeSpeed of 10, a frame adds about 0.0017, so a rise to 0.1
        // takes some 60 frames. The minimum keeps a long frame from overshooting the target.
        source->SetVolume(std::min(target, source->Volume() + engine::Time::DeltaTime() / fadeSpeed));
    }
}

engine::Routine SoundManager::FadeOut(engine::Ref<engine::AudioSource> source, float fadeSpeed) {
    while (source && fadeSpeed > 0.0f && source->Volume() > kSilentVolume) {
        co_await engine::NextFrame{};
        if (!source) co_return;
        source->SetVolume(source->Volume() - engine::Time::DeltaTime() / fadeSpeed);
    }
    if (!source) co_return;
    // The loop can end anywhere at or below kSilentVolume, so the volume is brought to exactly 0
    // before the source stops.
    source->SetVolume(0.0f);
    source->Stop();
}

std::optional<AudioFade> SoundManager::FadeOn(const engine::AudioSource* source) const {
    const auto found = fades_.find(source);
    // A fade that runs to its end leaves its entry in fades_, so finding an entry is not enough:
    // the routine must still be running.
    if (found == fades_.end() || !found->second.routine.IsRunning()) return std::nullopt;
    return found->second.direction;
}

void SoundManager::StopFade(const engine::AudioSource* source) {
    const auto found = fades_.find(source);
    if (found == fades_.end()) return;
    // Ends only the routine. The volume stays where the fade had brought it and the source goes on
    // playing, so the caller sets what should follow.
    found->second.routine.Stop();
    fades_.erase(found);
}

engine::RoutineHandle SoundManager::StartFade(engine::AudioSource* source, AudioFade direction,
                                              engine::Routine routine) {
    // The old fade ends before the new one starts, since two routines moving one volume would work
    // against each other.
    StopFade(source);
    engine::RoutineHandle handle = StartRoutine(std::move(routine));
    // A routine that has already finished, such as a fade with no time to wait for, is not
    // recorded.
    if (handle.IsRunning()) fades_[source] = {handle, direction};
    return handle;
}

// ---- scenes and music ----

void SoundManager::OnBeforeSceneUnload(const std::string& sceneName) {
    if (sceneName == Tags::SCENE_GAME) StopEfxAudioSources();
}

void SoundManager::OnAfterSceneLoad(const std::string& sceneName) {
    if (sceneName == Tags::SCENE_GAME)
        PrepareLevelEffects();
    else
        ReleaseEffects();
    PlaySceneMusic(sceneName);
}

// The frame that loads a level is long already; decoding the taps and the water loops
// in it (some 15 ms) keeps the first tap, the water's start and the first waterfall from
// stalling a frame of play later.
void SoundManager::PrepareLevelEffects() {
    engine::AudioDevice& device = engine::AudioDevice::Current();
    for (const engine::AudioClipPtr& clip : ArcwayTapClips)
        device.Prepare(clip);
    device.Prepare(WaterStreamClip);
    device.Prepare(WaterFallClip);
}

// The rest decode when they first play (a chime in 2 ms, the win in 3), so a scene that
// plays few of them holds no more than those.
void SoundManager::ReleaseEffects() {
    engine::AudioDevice& device = engine::AudioDevice::Current();
    for (const auto* clips : {&ArcwayTapClips, &StarClips})
        for (const engine::AudioClipPtr& clip : *clips)
            device.Release(clip);
    for (const engine::AudioClipPtr& clip : {WaterStreamClip, WaterFallClip, WinGameClip, WindShrtClip})
        device.Release(clip);
}

void SoundManager::PlaySceneMusic(const std::string& sceneName) {
    // Every scene name other than SCENE_GAME gets the menu's music. Going through PlaySound puts
    // the sound switch in front of scene music too.
    PlaySound(sceneName == Tags::SCENE_GAME ? AudioClipEnum::GameMusic : AudioClipEnum::MenuMusic);
}

std::string SoundManager::ContentSceneName() const {
    const engine::Scene* active = gameObject->GetWorld().scenes.ActiveScene();
    return active ? active->Name() : std::string();
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip, float maxVolume) {
    engine::AudioSource* source = MusicSource.get();
    // The clip is null until LoadMusic finishes; such a request is dropped, not queued.
    if (!source || !clip || !musicOn()) return;
    const bool playing = source->IsPlaying();
    // The same music playing or rising carries on without a restart. If it is fading out, it falls
    // through and starts again from volume 0.
    if (playing && source->Clip() == clip && FadeOn(source) != AudioFade::FadeOut) return;
    // Other music that can still be heard is faded out first. Going from the menu at 0.2 to a
    // level takes about 0.4 seconds down, then 3 seconds up to 0.3. At 0.01 or less the new clip
    // starts directly.
    if (playing && source->Clip() != clip && source->Volume() > kSilentVolume) {
        StartFade(source, AudioFade::FadeIn, HandOverMusic(clip, maxVolume));
        return;
    }
    PlayClipAndFade(clip, AudioFade::FadeIn, source, true, maxVolume, kMusicFadeSpeed);
}

engine::Routine SoundManager::HandOverMusic(engine::AudioClipPtr clip, float maxVolume) {
    // Both halves are awaited here instead of going through PlayClipAndFade, whose StartFade would
    // stop the fade recorded for this source, which is this very routine.
    co_await FadeOut(MusicSource, kMusicHandOverSpeed);
    co_await FadeIn(std::move(clip), MusicSource, true, maxVolume, kMusicFadeSpeed);
}

engine::Routine SoundManager::LoadMusic() {
    co_await engine::Seconds{musicLoadDelay};
    engine::AudioDevice& device = engine::AudioDevice::Current();
    menuMusicRequest_ = device.LoadClipAsync(menuMusicName, engine::ClipLoad::Streamed);
    gameMusicRequest_ = device.LoadClipAsync(gameMusicName, engine::ClipLoad::Streamed);
    // Waits for both clips, so neither music can start while the other is still loading.
    while (!menuMusicRequest_->IsDone() || !gameMusicRequest_->IsDone())
        co_await engine::NextFrame{};
    MenuMusic = menuMusicRequest_->Clip();
    GameMusic = gameMusicRequest_->Clip();
    menuMusicRequest_.reset();
    gameMusicRequest_.reset();
    musicLoaded_ = true;
    // Requests made during the load were dropped, so the scene now active is asked for again. If
    // sound is off this does nothing, and SoundOnOff makes the request when it is switched on.
    PlaySceneMusic(ContentSceneName());
}

} // namespace rivulet::game
