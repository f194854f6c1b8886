/*
 * Keeps a list of voices in place of sound: Play appends one, SetVolume edits it, Stop removes it,
 * and Advance ages the list and drops what has run its length. A call is logged only when it takes
 * effect, so a clip of another backend or an ended voice leaves no entry. The mutex covers the
 * table of lengths alone; voices and calls have no lock and must stay on one thread.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

constexpr float DefaultClipLength = 1.0f;

} // namespace

Result<std::shared_ptr<const AudioSample>> RecordingAudioBackend::Decode(const std::string& clipName,
                                                                         const std::filesystem::path&) {
    std::lock_guard lock(lengthsMutex_);
    const auto found = lengths_.find(clipName);
    const float length = found != lengths_.end() ? found->second : DefaultClipLength;
    return std::shared_ptr<const AudioSample>(std::make_shared<AudioSample>(Id(), length));
}

VoiceId RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Owns(clip)) return 0;
    const VoiceId id = nextVoice_++;
    voices_.push_back({id, clip.Name(), volume, loop, 0.0f, clip.Length()});
    Record({Call::Kind::Play, id, clip.Name(), volume, loop});
    return id;
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* live = FindLive(voice);
    if (!live) return;
    live->volume = volume;
    Record({Call::Kind::SetVolume, voice, live->clip, volume, live->loop});
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    Voice* live = FindLive(voice);
    if (!live) return;
    // Recorded before the erase, because `live` points into voices_ and dangles once the element
    // is gone.
    Record({Call::Kind::Stop, voice, live->clip, live->volume, live->loop});
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

void RecordingAudioBackend::Advance(float seconds) {
    for (Voice& voice : voices_)
        voice.elapsed += seconds;
    // A looping voice stays until Stop. With a length of 1 second and steps of 0.4, a voice
    // reaches 0.4, 0.8, then 1.2 and goes on the third step; one of length 0 goes on the first.
    std::erase_if(voices_, [](const Voice& voice) { return !voice.loop && voice.elapsed >= voice.length; });
}

void RecordingAudioBackend::SetClipLength(const std::string& clipName, float seconds) {
    std::lock_guard lock(lengthsMutex_);
    lengths_[clipName] = std::max(seconds, 0.0f);
}

std::vector<RecordingAudioBackend::Voice> RecordingAudioBackend::VoicesOf(const std::string& clipName) const {
    std::vector<Voice> found;
    std::copy_if(voices_.begin(), voices_.end(), std::back_inserter(found),
                 [&](const Voice& voice) { return voice.clip == clipName; });
    return found;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::FindVoice(VoiceId voice) const {
    const auto found =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    // Points into the vector, so the result holds only until the next Play, Stop or Advance.
    return found != voices_.end() ? &*found : nullptr;
}

void RecordingAudioBackend::Record(Call call) {
    if (keepCalls_) calls_.push_back(std::move(call));
}

RecordingAudioBackend::Voice* RecordingAudioBackend::FindLive(VoiceId voice) {
    return const_cast<Voice*>(FindVoice(voice));
}

} // namespace rivulet::engine
