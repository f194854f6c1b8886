#pragma once
// A sound the game can play: a name ("Sounds/tap", "Music/main") and its data, decoded or
// (music) streamed from its file as it plays (see ClipLoad).
// Clips are shared (std::shared_ptr) between the sources that play them and the device's
// cache; they are immutable once made. Find them by name through AudioDevice::LoadClip.

#include "engine/audio/AudioSample.h"

#include <memory>
#include <string>

namespace rivulet::engine {

class AudioClip {
public:
    AudioClip(std::string name, std::shared_ptr<const AudioSample> sample)
        : name_(std::move(name)), sample_(std::move(sample)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    // Seconds; 0 when the backend cannot tell.
    float Length() const { return sample_ ? sample_->Length() : 0.0f; }
    // Never null for a clip made by a device.
    const AudioSample* Sample() const { return sample_.get(); }

private:
    std::string name_;
    std::shared_ptr<const AudioSample> sample_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace rivulet::engine
