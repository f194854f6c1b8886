/*
 * Plays a source's clip and its one-shots as voice numbers on the current device's backend.
 * backendId_ records which backend issued those numbers, and VoicesBackend checks it before they
 * are used. StartVoice is the one place that starts voices and moves the source to a new backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* backend = VoicesBackend();
    if (!backend) return;
    backend->SetVolume(voice_, volume_);
    ForgetEndedOneShots();
    for (const OneShot& shot : oneShots_)
        backend->SetVolume(shot.voice, volume_ * shot.volumeScale);
}

void AudioSource::Play() {
    if (AudioBackend* backend = VoicesBackend()) backend->Stop(voice_);
    voice_ = 0;
    if (!clip_ || !IsActiveAndEnabled()) return;
    voice_ = StartVoice(*clip_, volume_, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    ForgetEndedOneShots();
    // The scale is stored uncapped, as only the starting volume is limited: at volume 0.5, scale 3
    // gives 1.5 and starts at 1.0, and a later SetVolume(0.2) sets it to 0.6.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    if (const VoiceId voice = StartVoice(*clip, volume_ * scale, false)) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    if (AudioBackend* backend = VoicesBackend()) {
        backend->Stop(voice_);
        for (const OneShot& shot : oneShots_)
            backend->Stop(shot.voice);
    }
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = VoicesBackend();
    return backend && backend->IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

AudioBackend* AudioSource::VoicesBackend() const {
    AudioBackend& backend = AudioDevice::Current().Backend();
    // Compares ids rather than addresses, since a new backend could reuse the address of a
    // destroyed one.
    return backend.Id() == backendId_ ? &backend : nullptr;
}

VoiceId AudioSource::StartVoice(const AudioClip& clip, float volume, bool loop) {
    AudioDevice& device = AudioDevice::Current();
    AudioBackend& backend = device.Backend();
    // Voice numbers are per backend, so old ones kept here could name unrelated sounds on the new
    // backend.
    if (backend.Id() != backendId_) {
        voice_ = 0;
        oneShots_.clear();
        backendId_ = backend.Id();
    }
    if (!backend.Owns(clip)) {
        Log::Warning("audio: clip \"" + clip.Name() + "\" was loaded by another audio device; " + Name() +
                     " does not play it");
        return 0;
    }
    const float startVolume = std::min(volume, 1.0f);
    const VoiceId voice = backend.Play(clip, startVolume, loop);
    if (voice != 0) device.ReportStarted({clip.Name(), Name(), startVolume, loop});
    return voice;
}

void AudioSource::ForgetEndedOneShots() {
    AudioBackend* backend = VoicesBackend();
    // With no matching backend every one-shot counts as ended and the list empties.
    std::erase_if(oneShots_,
                  [backend](const OneShot& shot) { return !backend || !backend->IsPlaying(shot.voice); });
}

} // namespace rivulet::engine
