#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace rivulet::engine {
namespace {

constexpr int OutputFrequency = 44100;
// Every clip we ship is mono and nothing is panned, so a mono mix sounds the same as a
// stereo one while each decoded effect takes half the memory (the sound card or server
// spreads it over both speakers). A stereo file would be folded to mono.
constexpr int OutputChannels = 1;
constexpr int OutputChunkFrames = 1024; // about 23 ms at 44.1 kHz: low latency for taps
constexpr int InitialMixerChannels = 16;
// Far beyond what the game layers at once; a cap keeps a runaway caller from growing without bound.
constexpr int MaxMixerChannels = 256;
// A sound file is held whole until it is decoded; the largest we ship is some 50 KB.
constexpr std::uintmax_t MaxSoundFileBytes = 32u << 20;

int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// One SDL audio subsystem reference and one mixer open, released together.
struct MixerAudioBackend::Output {
    std::string driver;
    size_t decodedBytes = 0; // main thread only

    ~Output() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

// A sound kept as its file's bytes and decoded into the mixer's format on its first play;
// the decoded form can be let go of and made again. Once made it is used on the main
// thread alone (the state below is a cache of the file, hence mutable).
class MixerSample final : public AudioSample {
public:
    MixerSample(uint64_t ownerId, float length, std::filesystem::path file, std::string bytes,
                std::shared_ptr<MixerAudioBackend::Output> output)
        : AudioSample(ownerId, length), file_(std::move(file)), bytes_(std::move(bytes)),
          output_(std::move(output)) {}
    ~MixerSample() override {
        if (chunk_) Free();
    }

    // The decoded sound, decoded now when it is not yet; null when the file does not decode
    // (logged the first time). Asking cancels a release still waiting for silence.
    Mix_Chunk* Chunk(const std::string& clipName) const {
        releaseWanted_ = false;
        if (!chunk_ && !failed_) Decode(clipName);
        return chunk_;
    }

    void WantReleased() const { releaseWanted_ = true; }
    // Frees the decoded sound when it is still wanted released and `isPlaying` says no
    // channel plays it. True once there is nothing left to wait for.
    template <class IsPlaying> bool SettleRelease(IsPlaying isPlaying) const {
        if (!releaseWanted_ || !chunk_) return true;
        if (isPlaying(chunk_)) return false;
        Free();
        return true;
    }

private:
    void Decode(const std::string& clipName) const {
        SDL_RWops* file = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        chunk_ = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
        if (chunk_ && chunk_->alen == 0) {
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
            SDL_SetError("no sound data");
        }
        if (!chunk_) {
            failed_ = true;
            Log::Error("audio: clip \"" + clipName + "\": " + file_.string() + " does not decode (" +
                       Mix_GetError() + ")");
            return;
        }
        output_->decodedBytes += chunk_->alen;
    }
    // Mix_FreeChunk halts any channel still playing it before the memory goes.
    void Free() const {
        output_->decodedBytes -= chunk_->alen;
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }

    const std::filesystem::path file_;
    const std::string bytes_;
    std::shared_ptr<MixerAudioBackend::Output> output_;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable bool releaseWanted_ = false;
    mutable bool failed_ = false;
};

// The playing time of a WAV or OGG file, read from its headers without decoding it.
Result<double> LengthOf(const std::string& bytes) {
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!music) return Error{Mix_GetError()};
    const double length = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return length;
}

// A sound read from its file as it plays, on the mixer's music stream.
class MixerStream final : public AudioSample {
public:
    MixerStream(uint64_t ownerId, float length, Mix_Music* music,
                std::shared_ptr<MixerAudioBackend::Output> output)
        : AudioSample(ownerId, length), music_(music), output_(std::move(output)) {}
    // Mix_FreeMusic halts the stream first when it is this one.
    ~MixerStream() override { Mix_FreeMusic(music_); }

    Mix_Music* Music() const { return music_; }

private:
    Mix_Music* music_;
    std::shared_ptr<MixerAudioBackend::Output> output_;
};

// A driver name for the hint, "" leaving SDL's own choice (and SDL_AUDIODRIVER) alone.
void ChooseDriver(const std::string& driver) {
    if (driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
}

Result<std::shared_ptr<MixerAudioBackend::Output>> OpenOutput(const std::string& driver) {
    ChooseDriver(driver);
    const std::string label = driver.empty() ? "the default audio driver" : "audio driver \"" + driver + "\"";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{label + " did not start: " + SDL_GetError()};
    if (Mix_OpenAudio(OutputFrequency, AUDIO_S16SYS, OutputChannels, OutputChunkFrames) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{label + " has no usable output: " + reason};
    }
    auto output = std::make_shared<MixerAudioBackend::Output>();
    const char* current = SDL_GetCurrentAudioDriver();
    output->driver = current ? current : driver;
    return output;
}

} // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open(const std::vector<std::string>& drivers) {
    // OGG support loads on demand; without it WAV still plays and OGG clips report the decode error.
    Mix_Init(MIX_INIT_OGG);
    std::string lastError = "no audio driver was tried";
    for (const std::string& driver : drivers) {
        auto output = OpenOutput(driver);
        if (output)
            return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(output).value()));
        lastError = output.error().message;
    }
    return Error{lastError};
}

MixerAudioBackend::MixerAudioBackend(std::shared_ptr<Output> output) : output_(std::move(output)) {
    channelVoices_.assign(static_cast<size_t>(Mix_AllocateChannels(InitialMixerChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (IsPlaying(streamVoice_)) Mix_HaltMusic();
    for (size_t channel = 0; channel < channelVoices_.size(); ++channel)
        if (channelVoices_[channel] != 0) Mix_HaltChannel(static_cast<int>(channel));
}

std::string MixerAudioBackend::Name() const {
    return "SDL_mixer";
}

const std::string& MixerAudioBackend::Driver() const {
    return output_->driver;
}

Result<std::shared_ptr<const AudioSample>> MixerAudioBackend::Decode(const std::string&,
                                                                     const std::filesystem::path& file) {
    FileRead read = FileRead::Of(file, MaxSoundFileBytes, "a sound file");
    if (!read.ok()) return Error{read.Problem()};
    const auto length = LengthOf(read.bytes);
    if (!length)
        return Error{file.string() + ": not a readable WAV or OGG sound (" + length.error().message + ")"};
    if (length.value() <= 0) return Error{file.string() + ": holds no sound data"};
    return std::shared_ptr<const AudioSample>(std::make_shared<MixerSample>(
        Id(), static_cast<float>(length.value()), file, std::move(read.bytes), output_));
}

Result<std::shared_ptr<const AudioSample>> MixerAudioBackend::OpenStream(const std::string&,
                                                                         const std::filesystem::path& file) {
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (!music) return Error{file.string() + ": not a readable WAV or OGG sound (" + Mix_GetError() + ")"};
    const double length = Mix_MusicDuration(music);
    return std::shared_ptr<const AudioSample>(
        std::make_shared<MixerStream>(Id(), length > 0 ? static_cast<float>(length) : 0.0f, music, output_));
}

void MixerAudioBackend::LeaveBackgroundThread() {
    SDL_TLSCleanup();
}

void MixerAudioBackend::Prepare(const AudioClip& clip) {
    if (!Owns(clip)) return;
    if (const auto* sample = dynamic_cast<const MixerSample*>(clip.Sample())) sample->Chunk(clip.Name());
}

void MixerAudioBackend::Release(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !Owns(*clip)) return;
    const auto* sample = dynamic_cast<const MixerSample*>(clip->Sample());
    if (!sample) return;
    sample->WantReleased();
    releasing_.push_back(clip);
    FreeReleased();
}

size_t MixerAudioBackend::DecodedBytes() const {
    return output_->decodedBytes;
}

void MixerAudioBackend::Advance(float) {
    FreeReleased();
}

void MixerAudioBackend::FreeReleased() {
    std::erase_if(releasing_, [this](const std::shared_ptr<const AudioClip>& clip) {
        return static_cast<const MixerSample&>(*clip->Sample()).SettleRelease([this](const Mix_Chunk* chunk) {
            return IsPlayingChunk(chunk);
        });
    });
}

bool MixerAudioBackend::IsPlayingChunk(const void* chunk) const {
    for (size_t channel = 0; channel < channelVoices_.size(); ++channel)
        if (Mix_Playing(static_cast<int>(channel)) && Mix_GetChunk(static_cast<int>(channel)) == chunk)
            return true;
    return false;
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Owns(clip)) return 0;
    if (dynamic_cast<const MixerStream*>(clip.Sample())) return PlayStream(clip, volume, loop);
    const auto& sample = static_cast<const MixerSample&>(*clip.Sample());
    Mix_Chunk* chunk = sample.Chunk(clip.Name());
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    // The volume goes first so the sound's first samples are already at the right level.
    Mix_Volume(channel, ToMixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play \"" + clip.Name() + "\": " + Mix_GetError());
        return 0;
    }
    const VoiceId voice = nextVoice_++;
    channelVoices_[static_cast<size_t>(channel)] = voice;
    return voice;
}

VoiceId MixerAudioBackend::PlayStream(const AudioClip& clip, float volume, bool loop) {
    Mix_VolumeMusic(ToMixerVolume(volume));
    const auto& stream = static_cast<const MixerStream&>(*clip.Sample());
    // Takes the stream over from whatever played on it.
    if (Mix_PlayMusic(stream.Music(), loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play \"" + clip.Name() + "\": " + Mix_GetError());
        return 0;
    }
    streamVoice_ = nextVoice_++;
    return streamVoice_;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (IsStreamVoice(voice)) {
        if (Mix_PlayingMusic()) Mix_VolumeMusic(ToMixerVolume(volume));
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (IsStreamVoice(voice)) {
        if (Mix_PlayingMusic()) Mix_HaltMusic();
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    if (IsStreamVoice(voice)) return Mix_PlayingMusic() != 0;
    return ChannelOf(voice) >= 0;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const auto found = std::find(channelVoices_.begin(), channelVoices_.end(), voice);
    if (found == channelVoices_.end()) return -1;
    const int channel = static_cast<int>(found - channelVoices_.begin());
    return Mix_Playing(channel) ? channel : -1;
}

int MixerAudioBackend::FreeChannel() {
    for (size_t channel = 0; channel < channelVoices_.size(); ++channel)
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    const int count = static_cast<int>(channelVoices_.size());
    if (count >= MaxMixerChannels) {
        Log::Warning("audio: all " + std::to_string(count) + " mixer channels are busy; a sound was dropped");
        return -1;
    }
    const int grown =
        Mix_AllocateChannels(std::min(std::max(count * 2, InitialMixerChannels), MaxMixerChannels));
    channelVoices_.resize(static_cast<size_t>(grown), 0);
    return count < grown ? count : -1;
}

} // namespace rivulet::engine
