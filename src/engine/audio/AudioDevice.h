#pragma once
// The game's sound output: one backend, the clips it has decoded, and the clock that
// ends finished sounds. The app makes one at start-up and adds it to the world as a
// system (and removes it before either ends); tests make one around a
// RecordingAudioBackend:
//   auto audio = AudioDevice::OpenDefault();
//   world.AddSystem(audio.get());
//
// There is one current device (the last one made that is still alive). Audio sources
// play through it. With no device at all, a silent stand-in answers, so code that
// plays sounds runs unchanged in tests that do not care about audio.
//
// Clips are named resources (see Resources): "Sounds/tap" is Sounds/tap.ogg, else
// Sounds/tap.wav, under the resources folder. A name Resources would refuse (one that
// could reach outside the folder) is an error.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rivulet::engine {

class AudioClipCache;

// How a clip is held: decoded whole (sounds played often, layered), or streamed from its
// file as it plays (music: a minute of it decoded is tens of megabytes).
enum class ClipLoad { Decoded, Streamed };

// A sound that has just begun to play through the device: what, on which source (the
// source's object name), at what volume, and whether it loops.
struct SoundStarted {
    std::string_view clip;
    std::string_view source;
    float volume = 0;
    bool loop = false;
};

class AudioDevice final : public WorldSystem {
public:
    explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
    // Waits for background decodes still running (they use the backend).
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The sound card through SDL_mixer. Without a usable output it logs one warning and
    // runs silent: on SDL's dummy driver when it starts (clips still decode and time out
    // as they would audibly), otherwise on a recording backend.
    static std::unique_ptr<AudioDevice> OpenDefault();

    // The live device, or the silent stand-in.
    static AudioDevice& Current();

    AudioBackend& Backend() const { return *backend_; }

    // The named clip, decoded on first use and then shared. Null when no file has that
    // name, and null with an error logged (naming the file) when it cannot be decoded
    // or the name is not a valid clip name.
    AudioClipPtr LoadClip(std::string_view name);
    // The same on a loading thread. A clip already made is returned done.
    std::shared_ptr<AudioClipRequest> LoadClipAsync(std::string_view name, ClipLoad load = ClipLoad::Decoded);
    // For backends that decode a clip on its first Play: decode it now instead (null is
    // ignored), or let go of what it holds decoded once it has fallen silent.
    void Prepare(const AudioClipPtr& clip) {
        if (clip) backend_->Prepare(*clip);
    }
    void Release(const AudioClipPtr& clip) { backend_->Release(clip); }

    // Ends the sounds that finished this frame (backends without their own clock).
    void AfterFrame(World& world) override;

    // Called for every sound a source starts (Play and one-shots) once the backend has
    // given it a voice; an empty function listens to nothing. One listener per device.
    using StartListener = std::function<void(const SoundStarted&)>;
    void SetStartListener(StartListener listener) { startListener_ = std::move(listener); }
    void ReportStarted(const SoundStarted& started) const {
        if (startListener_) startListener_(started);
    }

private:
    struct StandIn {};
    AudioDevice(StandIn, std::unique_ptr<AudioBackend> backend);

    // The clip's file, or empty when none exists; an error for a name that is not valid.
    // The folder is read at each call, so Resources::SetRoot applies at once.
    static Result<std::filesystem::path> FindFile(std::string_view name);
    void ForgetFinishedJobs();

    std::shared_ptr<AudioBackend> backend_; // shared with loading threads
    std::shared_ptr<AudioClipCache> cache_;
    std::vector<std::shared_ptr<AudioClipRequest::Job>> jobs_;
    StartListener startListener_;
    AudioDevice* previous_ = nullptr;
    bool registered_ = false;
};

} // namespace rivulet::engine
