#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <chrono>

namespace rivulet::engine {
namespace {

AudioDevice*& CurrentDevice() {
    static AudioDevice* current = nullptr;
    return current;
}

// The stand-in belongs to no world, so nothing keeps its time: a sound that does not loop is
// over as soon as it starts, and loops play until they are stopped. It keeps no call list.
// Without this a long run on the stand-in (the soak plays for hours) grew by every tap,
// star and splash it was ever asked for.
class StandInBackend final : public RecordingAudioBackend {
public:
    StandInBackend() : RecordingAudioBackend(KeepCalls::No) {}

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        const VoiceId voice = RecordingAudioBackend::Play(clip, volume, loop);
        if (!loop) Stop(voice);
        return voice;
    }
};

} // namespace

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), cache_(std::make_shared<AudioClipCache>()), previous_(CurrentDevice()),
      registered_(true) {
    CurrentDevice() = this;
}

AudioDevice::AudioDevice(StandIn, std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), cache_(std::make_shared<AudioClipCache>()) {}

AudioDevice::~AudioDevice() {
    for (const auto& job : jobs_)
        if (job->decoded.valid()) job->decoded.wait();
    if (!registered_) return;
    // Devices normally end in reverse order of making; one that ends out of order must
    // still not leave the current pointer dangling.
    if (CurrentDevice() == this) {
        CurrentDevice() = previous_;
    } else {
        for (AudioDevice* device = CurrentDevice(); device; device = device->previous_)
            if (device->previous_ == this) device->previous_ = previous_;
    }
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    return std::make_unique<AudioDevice>(OpenSoundOutput());
}

AudioDevice& AudioDevice::Current() {
    if (AudioDevice* device = CurrentDevice()) return *device;
    static AudioDevice standIn(StandIn{}, std::make_unique<StandInBackend>());
    return standIn;
}

Result<std::filesystem::path> AudioDevice::FindFile(std::string_view name) {
    if (!Resources::IsValidName(name)) return Error{"not a resource name"};
    for (const char* extension : {".ogg", ".wav"})
        if (auto file = Resources::Find(name, extension)) return *file;
    return std::filesystem::path();
}

AudioClipPtr AudioDevice::LoadClip(std::string_view name) {
    if (AudioClipPtr known = cache_->Find(name)) return known;
    auto file = FindFile(name);
    if (!file) {
        Log::Error("audio: clip \"" + std::string(name) + "\": " + file.error().message);
        return nullptr;
    }
    if (file.value().empty()) return nullptr;
    auto sample = backend_->Decode(std::string(name), file.value());
    if (!sample) {
        Log::Error("audio: clip \"" + std::string(name) + "\": " + sample.error().message);
        return nullptr;
    }
    return cache_->Add(std::make_shared<AudioClip>(std::string(name), std::move(sample).value()));
}

std::shared_ptr<AudioClipRequest> AudioDevice::LoadClipAsync(std::string_view name, ClipLoad load) {
    if (AudioClipPtr known = cache_->Find(name)) return std::make_shared<AudioClipRequest>(known);
    auto file = FindFile(name);
    if (!file) {
        Log::Error("audio: clip \"" + std::string(name) + "\": " + file.error().message);
        return std::make_shared<AudioClipRequest>(nullptr);
    }
    if (file.value().empty()) return std::make_shared<AudioClipRequest>(nullptr);

    ForgetFinishedJobs();
    auto job = std::make_shared<AudioClipRequest::Job>();
    job->name = std::string(name);
    job->decoded = RunInBackground([backend = backend_, clipName = job->name, path = file.value(), load] {
        auto sample = load == ClipLoad::Streamed ? backend->OpenStream(clipName, path)
                                                 : backend->Decode(clipName, path);
        backend->LeaveBackgroundThread();
        return sample;
    });
    jobs_.push_back(job);
    return std::make_shared<AudioClipRequest>(std::move(job), cache_);
}

void AudioDevice::AfterFrame(World& world) {
    backend_->Advance(world.time.unscaledDeltaTime);
    ForgetFinishedJobs();
}

void AudioDevice::ForgetFinishedJobs() {
    // A job is done with when its request has taken the result, or when nobody holds the
    // request any more and the thread has finished (so letting go does not block).
    std::erase_if(jobs_, [](const std::shared_ptr<AudioClipRequest::Job>& job) {
        if (!job->decoded.valid()) return true;
        return job.use_count() == 1 && IsFinished(job->decoded);
    });
}

} // namespace rivulet::engine
