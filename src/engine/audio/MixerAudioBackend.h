#pragma once
// The sound card through SDL_mixer: a clip is kept as its file (a few kilobytes of OGG)
// and decoded whole into the mixer's format on its first Play, so effects a scene never
// plays cost no memory; every playing sound is one mixer channel. Channels grow on
// demand, so a burst of layered one-shots never steals a playing voice. Streamed clips
// are the mixer's one music stream, decoded as they play.
//
// The output stays open while the backend or any clip it decoded lives, so a clip held
// by the game past the backend's end is still safe to release.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the output through the first of `drivers` that works ("" is SDL's own
    // choice, which honours SDL_AUDIODRIVER). The error says why the last one failed.
    static Result<std::unique_ptr<MixerAudioBackend>> Open(const std::vector<std::string>& drivers = {""});
    ~MixerAudioBackend() override;

    std::string Name() const override;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const;

    Result<std::shared_ptr<const AudioSample>> Decode(const std::string& clipName,
                                                      const std::filesystem::path& file) override;
    Result<std::shared_ptr<const AudioSample>> OpenStream(const std::string& clipName,
                                                          const std::filesystem::path& file) override;
    // SDL keeps an error buffer for every thread that calls it and frees it only for its
    // own threads: a loading thread of ours gives it back here.
    void LeaveBackgroundThread() override;
    void Prepare(const AudioClip& clip) override;
    void Release(const std::shared_ptr<const AudioClip>& clip) override;
    size_t DecodedBytes() const override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    // Lets go of the released clips that have fallen silent.
    void Advance(float seconds) override;

    struct Output; // the open mixer, shared with the samples it decoded

private:
    explicit MixerAudioBackend(std::shared_ptr<Output> output);

    // The channel that plays `voice`, or -1 when it has ended.
    int ChannelOf(VoiceId voice) const;
    // A channel that plays nothing, growing the mixer when every one is busy; -1 at the cap.
    int FreeChannel();
    VoiceId PlayStream(const AudioClip& clip, float volume, bool loop);
    bool IsStreamVoice(VoiceId voice) const { return voice != 0 && voice == streamVoice_; }
    bool IsPlayingChunk(const void* chunk) const;
    void FreeReleased();

    std::shared_ptr<Output> output_;
    std::vector<VoiceId> channelVoices_;                      // what each mixer channel was last started for
    VoiceId streamVoice_ = 0;                                 // what the music stream was last started for
    std::vector<std::shared_ptr<const AudioClip>> releasing_; // released, still playing
    VoiceId nextVoice_ = 1;
};

} // namespace rivulet::engine
