#pragma once
// A clip loading in the background (AudioDevice::LoadClipAsync). Decoding a minute of
// music takes longer than a frame, so it runs on a loading thread; the game polls the
// request once per frame, and the clip is made on the main thread when the poll finds
// the decode finished.

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace rivulet::engine {

class AudioClipCache;

class AudioClipRequest {
public:
    // The decode of a found file, shared with the device so that dropping the request
    // never blocks the frame waiting for the thread.
    struct Job {
        std::string name;
        std::future<Result<std::shared_ptr<const AudioSample>>> decoded;
    };

    // A request that is already done: `clip` (null for "no such clip").
    explicit AudioClipRequest(AudioClipPtr clip) : result_(std::move(clip)) {}
    AudioClipRequest(std::shared_ptr<Job> job, std::weak_ptr<AudioClipCache> cache)
        : job_(std::move(job)), cache_(std::move(cache)) {}

    // True once the load has finished, whatever its outcome. The first poll that finds
    // it finished makes the clip (and logs the error of an unreadable file).
    bool IsDone();
    // Null until done; null when done without a clip (no such clip, or unreadable).
    AudioClipPtr Clip() const { return result_.value_or(nullptr); }

private:
    std::shared_ptr<Job> job_;
    std::weak_ptr<AudioClipCache> cache_;
    std::optional<AudioClipPtr> result_;
};

} // namespace rivulet::engine
