#pragma once
// The browser's sound output: Emscripten's OpenAL over Web Audio. Clips decode fully into
// memory (OGG Vorbis, through stb_vorbis) and become OpenAL buffers; every playing sound is
// one OpenAL source, and sources grow on demand up to a cap, so a burst of one-shots never
// steals a playing voice.
//
// A page may not make a sound before the player's first click, tap or key; until then the
// browser holds the output paused, and Emscripten resumes it at that first gesture.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    static Result<std::unique_ptr<OpenAlAudioBackend>> Open();
    ~OpenAlAudioBackend() override;

    std::string Name() const override { return "OpenAL (Web Audio)"; }
    Result<std::shared_ptr<const AudioSample>> Decode(const std::string& clipName,
                                                      const std::filesystem::path& file) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    struct Output; // the open device and context, shared with the buffers it decoded

private:
    explicit OpenAlAudioBackend(std::shared_ptr<Output> output) : output_(std::move(output)) {}

    struct Voice {
        unsigned source = 0;
        VoiceId id = 0; // what the source was last started for
    };
    // The voice's slot while its source still plays it, or null.
    const Voice* Playing(VoiceId voice) const;
    // A source that plays nothing, adding one while under the cap; null at the cap.
    Voice* FreeVoice();

    std::shared_ptr<Output> output_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
};

} // namespace rivulet::engine
