#pragma once
// The seam between the audio components and a sound output: decode a file, start a
// voice, change its volume, stop it, ask whether it still plays. The SDL_mixer backend
// plays through the sound card; the recording backend keeps every call for tests and is
// also the stand-in when no output can be opened at all.
//
// Voices are numbered per backend, never reused, and 0 means "no voice": every
// operation on a voice that has ended (or on 0) is a no-op, so callers need not track
// endings themselves. All calls except Decode and OpenStream come from the main thread;
// those two may run on a loading thread.

#include "engine/audio/AudioSample.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rivulet::engine {

class AudioClip;

using VoiceId = uint64_t;

class AudioBackend {
public:
    AudioBackend();
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // Unique for the run (unlike an address, never reused): samples name their decoder by it.
    uint64_t Id() const { return id_; }
    // Whether this backend decoded the clip and so can play it.
    bool Owns(const AudioClip& clip) const;

    // What the log calls it ("SDL_mixer", "recording").
    virtual std::string Name() const = 0;

    // Reads WAV or OGG. The error names the file and what was wrong with it. A backend may
    // keep the file as it is and decode it on the clip's first Play.
    virtual Result<std::shared_ptr<const AudioSample>> Decode(const std::string& clipName,
                                                              const std::filesystem::path& file) = 0;
    // Decodes now a clip that would otherwise decode on its first Play.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    // Lets go of the clip's decoded data as soon as nothing plays it; its next Play (or
    // Prepare) decodes it again. A Play or Prepare before then keeps it after all.
    virtual void Release(const std::shared_ptr<const AudioClip>& /*clip*/) {}
    // What the decoded clips of this backend hold now, in bytes.
    virtual size_t DecodedBytes() const { return 0; }
    // For a long sound played one at a time (music): read from its file as it plays rather
    // than held decoded, where the backend can; starting another such sound ends the one
    // playing. Backends that cannot stream decode it whole.
    virtual Result<std::shared_ptr<const AudioSample>> OpenStream(const std::string& clipName,
                                                                  const std::filesystem::path& file) {
        return Decode(clipName, file);
    }
    // Called on a background thread when a Decode or OpenStream there has ended, for a
    // backend whose library keeps state of its own per thread to let go of that thread's.
    virtual void LeaveBackgroundThread() {}

    // Starts the clip from its beginning at `volume` (0..1), forever when `loop`.
    // Returns 0 when it cannot play (a clip of another backend, no free voice).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Called once per frame with the unscaled frame time; backends without their own
    // clock end their finished voices here.
    virtual void Advance(float /*seconds*/) {}

private:
    uint64_t id_;
};

// The platform's sound output (SDL_mixer on the desktop, OpenAL in a browser). Never null:
// without a sound device it logs why and returns a backend that plays silently.
std::unique_ptr<AudioBackend> OpenSoundOutput();

} // namespace rivulet::engine
