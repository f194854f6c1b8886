#pragma once
// Keyed animation data: tracks that move an object's local position, turn (Euler angles,
// degrees, interpolated per angle so a key may go past 360) or scale, or its colour, over time, and named
// events at given times. Shared through std::shared_ptr by the Animation and Animator components that play
// it.
//
// A track names its target by a path relative to the animated object ("" the object
// itself, "Child/Grandchild" below it). Keys are interpolated linearly and held outside
// the first and last key. Colour tracks set the colour of the target's sprite renderer,
// 3D text, or mesh renderer (its own material's "_Color"), the first of these found.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class GameObject;

enum class AnimatedProperty { LocalPosition, LocalScale, Color, LocalEulerAngles };

enum class WrapMode {
    Once, // plays to the end, then stops
    Loop,
    PingPong,     // forwards, backwards, forwards, ...
    ClampForever, // holds the last frame and keeps playing
};

struct AnimationKey {
    float time = 0;
    glm::vec4 value{0.0f}; // xyz for positions, angles and scales, rgba for colours
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys; // sorted by time

    glm::vec4 Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    const std::string& Name() const { return name_; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }
    // The time of the last key or event, unless set longer.
    float Length() const { return length_; }
    void SetLength(float seconds);

    // Keys are sorted here; a track with no keys is ignored.
    void AddTrack(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys);
    void AddPositionKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys);
    void AddScaleKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys);
    void AddEulerKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys);
    void AddColorKeys(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys);
    void AddEvent(float time, std::string name);

    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Where in the clip playing time `time` (seconds since it started) falls.
    float ClipTime(float time) const;
    // Whether a Once clip is over at playing time `time`.
    bool IsFinished(float time) const { return wrap_ == WrapMode::Once && time >= length_; }
    // Applies every track at clip time `clipTime` to `root` and its descendants.
    // Tracks whose target is missing are skipped.
    void Sample(GameObject& root, float clipTime) const;

private:
    void Extend(float time);

    std::string name_;
    WrapMode wrap_;
    float length_ = 0;
    bool lengthSet_ = false;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

} // namespace rivulet::engine
