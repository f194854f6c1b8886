#pragma once
// A text file with one line per sound started, so that a run without a sound card (or one
// that nobody listens to) can still be checked for what it played:
//
//   12.350 Sounds/tap_2 EfxSource 0.300 once
//
// game seconds since start, clip, source (the object of the AudioSource), the volume the
// sound started at, and "loop" or "once". Lines are appended to what the file holds and
// each is flushed as it is written, so a run that ends abruptly keeps what it played.

#include "engine/audio/AudioDevice.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rivulet::engine {

class AudioLog {
public:
    // The error names the file and why it cannot be written.
    static Result<std::unique_ptr<AudioLog>> Open(const std::filesystem::path& file);
    // Stops listening to the device it was attached to, if that is still the one.
    ~AudioLog();
    AudioLog(const AudioLog&) = delete;
    AudioLog& operator=(const AudioLog&) = delete;

    // Listens to every sound `device` starts from now on. The device must outlive the log
    // or be detached first.
    void Attach(AudioDevice& device);
    void Detach();

    static std::string Line(const SoundStarted& started, double seconds);

private:
    explicit AudioLog(std::ofstream out) : out_(std::move(out)) {}
    void Write(const SoundStarted& started);

    std::ofstream out_;
    AudioDevice* device_ = nullptr;
};

} // namespace rivulet::engine
