/*
 * Runs one clip at a time on the object. Play picks the clip, Update moves the playing time on,
 * and the clip itself maps that time to a pose. The playing time is kept unwrapped, in seconds
 * since the start, so RaiseEvents can tell which laps a frame crossed.
 */
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace rivulet::engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    if (!defaultClip_) defaultClip_ = clip;
    clips_.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    for (const auto& clip : clips_)
        if (clip->Name() == name) return clip;
    return nullptr;
}

void Animation::SetDefaultClip(std::shared_ptr<AnimationClip> clip) {
    if (clip && !GetClip(clip->Name())) clips_.push_back(clip);
    defaultClip_ = std::move(clip);
}

bool Animation::Play(const std::string& name) {
    auto clip = name.empty() ? defaultClip_ : GetClip(name);
    if (!clip) return false;
    // Playing the current clip again resumes it where it is; only another clip, or a Once clip
    // already past its end, starts from 0.
    if (clip != current_) {
        current_ = std::move(clip);
        time_ = 0;
    } else if (current_->IsFinished(time_)) {
        time_ = 0;
    }
    playing_ = true;
    return true;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0;
}

void Animation::Rewind() {
    time_ = 0;
}

void Animation::Sample() {
    // Falling back to the default clip lets Sample pose the object before anything has been
    // played.
    const auto clip = current_ ? current_ : defaultClip_;
    if (clip) clip->Sample(*gameObject, clip->ClipTime(time_));
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && current_ && current_->Name() == name;
}

void Animation::Start() {
    // A Play call made before Start is kept, not replaced by the default clip.
    if (playAutomatically && !playing_) Play();
}

void Animation::Update() {
    if (!playing_ || !current_) return;
    const float before = time_;
    time_ += gameObject->GetWorld().time.deltaTime * speed_;
    // With a negative speed, playback stays at the clip's start instead of running below 0.
    time_ = std::max(time_, 0.0f);
    current_->Sample(*gameObject, current_->ClipTime(time_));
    RaiseEvents(before, time_);
    // The time stays at the end, which is how a later Play knows to restart the clip.
    if (current_->IsFinished(time_)) playing_ = false;
}

void Animation::RaiseEvents(float from, float to) {
    // Standing still or running backwards raises nothing.
    if (to <= from || current_->Events().empty()) return;
    const float length = current_->Length();
    // Looping clips pass their events once per lap.
    const bool loops = current_->Wrap() == WrapMode::Loop && length > 0.0f;
    // With length 2 and a frame from 1.9 to 2.1, the laps at 0 and 2 are visited, and an event at
    // 0.05 is raised once, at 2.05.
    for (float lapStart = loops ? std::floor(from / length) * length : 0.0f; lapStart <= to;
         lapStart += loops ? length : to + 1.0f) {
        for (const AnimationEvent& event : current_->Events()) {
            const float at = lapStart + event.time;
            if (at > from && at <= to)
                EventRaised.Raise(event.name);
            else if (at == 0.0f && from == 0.0f)
                EventRaised.Raise(event.name);
        }
        if (!loops) break;
    }
}

} // namespace rivulet::engine
