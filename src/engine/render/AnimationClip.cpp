/*
 * Stores keyed tracks and events, and turns a playing time into values written to an object tree.
 * Adding keys or events sorts them and stretches the clip's length. At playback the caller first
 * maps its running time through ClipTime, then passes the result to Sample, which finds each
 * track's target, evaluates the keys and applies the value. The clip holds no playback state, so
 * several players can share it.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {
namespace {

// Walks down one path segment at a time: "Child/Grandchild" looks up "Child", then "Grandchild"
// below it. An empty path skips the loop and yields the root; a segment that isn't found ends the
// walk with null.
GameObject* FindTarget(GameObject& root, const std::string& path) {
    Transform* node = &root.transform;
    size_t start = 0;
    while (node && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->Find(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node ? node->gameObject : nullptr;
}

void ApplyColor(GameObject& target, glm::vec4 color) {
    if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
        sprite->SetColor(color);
    } else if (auto* text = target.GetComponent<TextMesh>()) {
        text->SetColor(color);
    } else if (auto* renderer = target.GetComponent<MeshRenderer>()) {
        const auto material = renderer->GetMaterial();
        // Comparing first means a held colour does not write to the material on every sample.
        if (material->Color() != color) material->SetColor(color);
    }
}

// The fourth component is padding, ignored when positions, scales and angles are applied.
std::vector<AnimationKey> ToKeys(const std::vector<std::pair<float, glm::vec3>>& keys) {
    std::vector<AnimationKey> converted;
    for (const auto& [time, value] : keys)
        converted.push_back({time, glm::vec4(value, 0.0f)});
    return converted;
}

} // namespace

glm::vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    // These two early returns also guarantee that the search below finds a key after the time and
    // one before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Of several keys at the same time, the last one becomes the previous key, so two keys at one
    // time make a sudden jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    // Halfway measure between the two keys: at time 1.5 between keys at 1 and 3, it is 0.25.
    const float f = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return glm::mix(previous->value, next->value, f);
}

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {}

// Fixes the length from here on: later keys and events no longer stretch it, and a value below the
// last key's time is accepted.
void AnimationClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0f);
    lengthSet_ = true;
}

void AnimationClip::Extend(float time) {
    if (!lengthSet_) length_ = std::max(length_, time);
}

void AnimationClip::AddTrack(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    if (keys.empty()) return;
    // The stable sort keeps keys of equal time in the order given, which decides the direction of
    // a jump in Evaluate.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    Extend(keys.back().time);
    tracks_.push_back({std::move(path), property, std::move(keys)});
}

void AnimationClip::AddPositionKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys) {
    AddTrack(std::move(path), AnimatedProperty::LocalPosition, ToKeys(keys));
}

void AnimationClip::AddScaleKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys) {
    AddTrack(std::move(path), AnimatedProperty::LocalScale, ToKeys(keys));
}

void AnimationClip::AddEulerKeys(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys) {
    AddTrack(std::move(path), AnimatedProperty::LocalEulerAngles, ToKeys(keys));
}

void AnimationClip::AddColorKeys(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys) {
    std::vector<AnimationKey> converted;
    for (const auto& [time, value] : keys)
        converted.push_back({time, value});
    AddTrack(std::move(path), AnimatedProperty::Color, std::move(converted));
}

void AnimationClip::AddEvent(float time, std::string name) {
    Extend(time);
    events_.push_back({time, std::move(name)});
    // Sorted on each insertion so players can raise events in time order by walking the list;
    // equal times keep the order they were added.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

float AnimationClip::ClipTime(float time) const {
    // An empty clip has no lap to wrap into, and fmod by 0 would give NaN.
    if (length_ <= 0.0f) return 0.0f;
    switch (wrap_) {
    case WrapMode::Loop:
        // With length 2, time 5 gives 1, and time 2 gives 0: the end of a lap is already the start
        // of the next.
        return std::fmod(std::max(time, 0.0f), length_);
    case WrapMode::PingPong: {
        // A full cycle is there and back. With length 2, time 3 is phase 3 and reads the clip at 1
        // on the way back.
        const float phase = std::fmod(std::max(time, 0.0f), 2.0f * length_);
        return phase <= length_ ? phase : 2.0f * length_ - phase;
    }
    // Both hold the last frame; they differ in IsFinished, which is true for Once alone.
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(time, 0.0f, length_);
}

void AnimationClip::Sample(GameObject& root, float clipTime) const {
    for (const AnimationTrack& track : tracks_) {
        // Looked up afresh on every sample, so children added or renamed later are picked up.
        // Tracks apply in the order added, so the later of two on the same property wins.
        GameObject* target = FindTarget(root, track.path);
        if (!target) continue;
        const glm::vec4 value = track.Evaluate(clipTime);
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            // Transform values are written only when they differ, so a track resting on a held key
            // leaves the transform alone.
            if (target->transform.LocalPosition() != glm::vec3(value))
                target->transform.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalScale:
            if (target->transform.LocalScale() != glm::vec3(value)) target->transform.SetLocalScale(value);
            break;
        case AnimatedProperty::Color:
            ApplyColor(*target, value);
            break;
        case AnimatedProperty::LocalEulerAngles: {
            // Compared as rotations: angles read back in 0..360, keys need not be.
            const glm::quat rotation = Transform::FromEuler(value);
            if (target->transform.LocalRotation() != rotation) target->transform.SetLocalRotation(rotation);
            break;
        }
        }
    }
}

} // namespace rivulet::engine
