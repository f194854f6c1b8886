#pragma once
// A speaker on a game object: one clip that Play starts (and restarts), with one-shots
// layered on top, all at the source's volume. Plays through the current AudioDevice.
//
// - Play restarts the source's clip from its beginning, cutting what Play started before;
//   one-shots already playing carry on. Loop is read when Play starts.
// - PlayOneShot adds a sound that plays once at volume x volumeScale; several overlap.
// - Volume changes apply at once to the clip and to every one-shot still playing.
// - Stop silences the clip and every one-shot.
// - IsPlaying is about the clip started by Play; one-shots do not count.
// - A source that is not active and enabled plays nothing, and disabling it (or its
//   object) or destroying it stops everything it plays.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace rivulet::engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return clip_; }
    // Used by the next Play; a clip already playing carries on.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    // Clamped to 0..1 (anything that is not a number reads as 0).
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Without a clip it only stops the clip playing now.
    void Play();
    // Null clips are ignored.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    // The voices belong to the backend that started them; once the current device is
    // another, they are gone as far as this source is concerned.
    AudioBackend* VoicesBackend() const;
    VoiceId StartVoice(const AudioClip& clip, float volume, bool loop);
    void ForgetEndedOneShots();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    uint64_t backendId_ = 0;
};

} // namespace rivulet::engine
