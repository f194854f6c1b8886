#pragma once
// Plays animation clips on its object (the older, clip-by-clip way; see Animator for
// state machines). One clip plays at a time.
//
//   Rewind(); Play(); Sample(); Stop();   // rests the object at the clip's first frame
//
// Playing advances with the world's scaled frame time in Update and samples the clip
// each frame. A Once clip samples its last frame and then stops; events whose time is
// passed in a frame are raised in that frame, in time order.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class Animation : public Component {
public:
    // The first clip added becomes the default clip.
    void AddClip(std::shared_ptr<AnimationClip> clip);
    // Null when no clip has that name.
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    const std::shared_ptr<AnimationClip>& DefaultClip() const { return defaultClip_; }
    void SetDefaultClip(std::shared_ptr<AnimationClip> clip);

    // Plays the clip of that name (the default clip for ""), from the current time if it
    // is already the current clip, otherwise from its start. False when there is no such clip.
    bool Play(const std::string& name = {});
    // Stops playing and sets the time back to 0 (nothing is sampled).
    void Stop();
    // Sets the time back to 0, playing or not.
    void Rewind();
    // Applies the current clip at the current time now.
    void Sample();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;

    // Seconds since the current clip started.
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = std::max(seconds, 0.0f); }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Plays the default clip when the component is first enabled.
    bool playAutomatically = false;

    // Raised with an event's name when playback passes its time.
    Event<const std::string&> EventRaised;

protected:
    void Start() override;
    void Update() override;

private:
    void RaiseEvents(float from, float to);

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> defaultClip_;
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
};

} // namespace rivulet::engine
