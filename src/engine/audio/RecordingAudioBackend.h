#pragma once
// An audio backend that plays nothing and remembers everything: each call in order, and
// the voices that are playing now with their clip, volume and loop flag. Tests install
// it to check what the game asked for; the device falls back to it, silent, when no
// sound output can be opened.
//
// Time: a voice that does not loop ends once Advance has added up its clip's length.
// Lengths come from SetClipLength (by clip name); unset lengths are 1 second. The files
// are never read, so tests can name clips without writing sound files.
//
// A backend made with KeepCalls::No remembers only the voices playing now: the silent
// output of a long headless run, whose call list would otherwise grow without end.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <mutex>
#include <vector>

namespace rivulet::engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        enum class Kind { Play, SetVolume, Stop };
        Kind kind;
        VoiceId voice = 0;
        std::string clip;  // the clip of the voice
        float volume = 0;  // Play and SetVolume
        bool loop = false; // Play

        bool operator==(const Call&) const = default;
    };

    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volume = 0;
        bool loop = false;
        float elapsed = 0; // seconds played
        float length = 0;  // the clip's length; a voice that does not loop ends there

        bool operator==(const Voice&) const = default;
    };

    enum class KeepCalls { Yes, No };
    explicit RecordingAudioBackend(KeepCalls keep = KeepCalls::Yes) : keepCalls_(keep == KeepCalls::Yes) {}

    std::string Name() const override { return "recording"; }
    Result<std::shared_ptr<const AudioSample>> Decode(const std::string& clipName,
                                                      const std::filesystem::path& file) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override;

    // Applies to clips decoded afterwards.
    void SetClipLength(const std::string& clipName, float seconds);

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The playing voices, oldest first.
    const std::vector<Voice>& Voices() const { return voices_; }
    // The playing voices of one clip, oldest first.
    std::vector<Voice> VoicesOf(const std::string& clipName) const;
    // Null when the voice is not playing.
    const Voice* FindVoice(VoiceId voice) const;

private:
    Voice* FindLive(VoiceId voice);
    void Record(Call call);

    mutable std::mutex lengthsMutex_; // Decode may run on a loading thread
    std::map<std::string, float> lengths_;
    std::vector<Call> calls_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    bool keepCalls_ = true;
};

} // namespace rivulet::engine
