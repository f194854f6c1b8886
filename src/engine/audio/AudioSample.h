#pragma once
// Decoded sound data as one audio backend holds it. Backends derive their own sample
// type; a clip carries one and only the backend that made it can play it.

#include <cstdint>

namespace rivulet::engine {

class AudioSample {
public:
    // `ownerId` is the decoding backend's AudioBackend::Id().
    AudioSample(uint64_t ownerId, float lengthSeconds) : ownerId_(ownerId), length_(lengthSeconds) {}
    virtual ~AudioSample() = default;
    AudioSample(const AudioSample&) = delete;
    AudioSample& operator=(const AudioSample&) = delete;

    // The backend that decoded it; a different backend refuses to play it.
    uint64_t OwnerId() const { return ownerId_; }
    // Playing time in seconds; 0 when the backend cannot tell.
    float Length() const { return length_; }

private:
    uint64_t ownerId_;
    float length_;
};

} // namespace rivulet::engine
