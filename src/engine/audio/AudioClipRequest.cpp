/*
 * Turns a finished background decode into a clip on the polling thread, settling result_ once so
 * later polls return early.
 */
#include "engine/audio/AudioClipRequest.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"

namespace rivulet::engine {

bool AudioClipRequest::IsDone() {
    if (result_) return true;
    if (!IsFinished(job_->decoded)) return false;
    // get() leaves the future invalid, so both outcomes below must set result_ before returning.
    auto decoded = job_->decoded.get();
    if (!decoded) {
        Log::Error("audio: clip \"" + job_->name + "\": " + decoded.error().message);
        result_ = nullptr;
        return true;
    }
    AudioClipPtr clip = std::make_shared<AudioClip>(job_->name, std::move(decoded).value());
    if (auto cache = cache_.lock()) clip = cache->Add(std::move(clip));
    result_ = std::move(clip);
    return true;
}

} // namespace rivulet::engine
