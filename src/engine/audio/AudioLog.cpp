/*
 * Turns a device's start reports into flushed lines of text. Attach installs a listener that calls
 * Write, which stamps the report with the time since start and formats it through Line.
 */
#include "engine/audio/AudioLog.h"

#include "engine/core/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rivulet::engine {

Result<std::unique_ptr<AudioLog>> AudioLog::Open(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw; a file that does not exist yet gives false here and
    // is created by the append open below.
    if (std::filesystem::is_directory(file, error))
        return Error{file.string() + ": is a folder, not a file for the audio log"};
    std::ofstream out(file, std::ios::app);
    if (!out)
        return Error{file.string() + ": cannot be opened for the audio log (" + std::strerror(errno) + ")"};
    return std::unique_ptr<AudioLog>(new AudioLog(std::move(out)));
}

AudioLog::~AudioLog() {
    Detach();
}

void AudioLog::Attach(AudioDevice& device) {
    // Detaching first keeps a previously attached device from calling this log after it has moved
    // on.
    Detach();
    device_ = &device;
    // The listener holds a bare `this`, so it must be cleared before the log dies; the destructor
    // does that through Detach.
    device.SetStartListener([this](const SoundStarted& started) { Write(started); });
}

void AudioLog::Detach() {
    if (device_) device_->SetStartListener({});
    device_ = nullptr;
}

std::string AudioLog::Line(const SoundStarted& started, double seconds) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%.3f", seconds);
    char volume[32];
    std::snprintf(volume, sizeof volume, "%.3f", static_cast<double>(started.volume));
    return std::string(numbers) + " " + std::string(started.clip) + " " + std::string(started.source) + " " +
           volume + (started.loop ? " loop" : " once");
}

void AudioLog::Write(const SoundStarted& started) {
    out_ << Line(started, Time::SinceStartPrecise()) << '\n';
    out_.flush();
}

} // namespace rivulet::engine
