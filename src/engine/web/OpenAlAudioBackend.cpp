/*
 * Plays decoded OGG sounds through OpenAL for the browser. OpenSoundOutput tries to open a device
 * and context, and hands back a silent backend when that fails. Decode turns a file into an OpenAL
 * buffer owned by a sample; Play attaches that buffer to an idle source and returns a new id, by
 * which SetVolume, Stop and IsPlaying later find the source. The backend and its samples share the
 * device and context, which close when the last holder goes.
 */
#include "engine/web/OpenAlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace rivulet::engine {
namespace {

// Web Audio has no fixed channel count; this only bounds what a runaway loop could start.
constexpr size_t kMaxVoices = 64;
// The game's longest piece of music decodes to a few MB; a file far beyond that is damage.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

// Owns one OpenAL buffer. The destructor's body runs before output_ is released, so the context
// still exists when the buffer is deleted, even if the sample outlived the backend.
class OpenAlSample final : public AudioSample {
public:
    OpenAlSample(uint64_t ownerId, float length, ALuint buffer,
                 std::shared_ptr<OpenAlAudioBackend::Output> output)
        : AudioSample(ownerId, length), buffer_(buffer), output_(std::move(output)) {}
    ~OpenAlSample() override { alDeleteBuffers(1, &buffer_); }

    ALuint Buffer() const { return buffer_; }

private:
    ALuint buffer_;
    std::shared_ptr<OpenAlAudioBackend::Output> output_; // outlives the buffer
};

} // namespace

struct OpenAlAudioBackend::Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // A context must stop being current before it is destroyed, and must be destroyed before its
    // device closes. The null checks let Open return early with only part of this filled in.
    ~Output() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

Result<std::unique_ptr<OpenAlAudioBackend>> OpenAlAudioBackend::Open() {
    auto output = std::make_shared<Output>();
    output->device = alcOpenDevice(nullptr);
    if (!output->device) return Error{"the browser offers no Web Audio output"};
    output->context = alcCreateContext(output->device, nullptr);
    if (!output->context || !alcMakeContextCurrent(output->context))
        return Error{"the Web Audio output cannot be started"};
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(output)));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
}

Result<std::shared_ptr<const AudioSample>> OpenAlAudioBackend::Decode(const std::string&,
                                                                      const std::filesystem::path& file) {
    FileRead read = FileRead::Of(file, kMaxFileBytes);
    if (!read.ok()) return Error{read.Problem()};
    // The comparison is exact, so a name ending in .OGG is refused as well.
    if (file.extension() != ".ogg") return Error{file.string() + ": the browser build plays OGG Vorbis only"};
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(read.bytes.data()),
                                                static_cast<int>(read.bytes.size()), &channels, &rate, &pcm);
    if (frames <= 0 || (channels != 1 && channels != 2) || rate <= 0) {
        // pcm may be allocated even here, as for a sound with six channels; if decoding failed it
        // is still null, which free accepts.
        std::free(pcm);
        return Error{file.string() + ": not a readable OGG Vorbis sound"};
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // frames counts samples per channel: 48000 stereo frames take 48000 * 2 * 2 = 192000 bytes
    // and, at 48000 Hz, last one second. OpenAL copies the data, so pcm can be freed straight
    // after.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
                 frames * channels * static_cast<int>(sizeof(short)), rate);
    std::free(pcm);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return Error{file.string() + ": OpenAL refused the decoded sound"};
    }
    const float length = static_cast<float>(frames) / static_cast<float>(rate);
    return std::shared_ptr<const AudioSample>(std::make_shared<OpenAlSample>(Id(), length, buffer, output_));
}

VoiceId OpenAlAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Owns(clip)) return 0;
    Voice* voice = FreeVoice();
    if (!voice) return 0;
    const auto& sample = static_cast<const OpenAlSample&>(*clip.Sample());
    // OpenAL refuses a new buffer on a playing source, hence the idle one from FreeVoice. A reused
    // source keeps its old gain and looping, so both are set on each start.
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(sample.Buffer()));
    alSourcef(voice->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice->source);
    // The new id replaces the slot's old one: if the source last played voice 3 and now plays 9,
    // Stop(3) finds no slot and leaves the new sound alone.
    voice->id = nextVoice_++;
    return voice->id;
}

void OpenAlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const Voice* playing = Playing(voice))
        alSourcef(playing->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (const Voice* playing = Playing(voice)) alSourceStop(playing->source);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    return Playing(voice) != nullptr;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::Playing(VoiceId voice) const {
    // 0 is what Play returns on failure, and a slot's id before its first start.
    if (voice == 0) return nullptr;
    for (const Voice& slot : voices_) {
        if (slot.id != voice) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING ? &slot : nullptr;
    }
    return nullptr;
}

OpenAlAudioBackend::Voice* OpenAlAudioBackend::FreeVoice() {
    for (Voice& slot : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        // Sounds that ran out and sounds ended by Stop are found alike, so no slot has to be
        // handed back.
        if (state != AL_PLAYING) return &slot;
    }
    if (voices_.size() >= kMaxVoices) return nullptr;
    Voice added;
    alGenSources(1, &added.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    voices_.push_back(added);
    return &voices_.back();
}

std::unique_ptr<AudioBackend> OpenSoundOutput() {
    auto sound = OpenAlAudioBackend::Open();
    if (sound) return std::move(sound).value();
    Log::Warning("audio: no sound output (" + sound.error().message + "); the game runs silent");
    return std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::KeepCalls::No);
}

} // namespace rivulet::engine
