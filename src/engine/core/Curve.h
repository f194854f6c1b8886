#pragma once
// A function of time given by keyframes with in and out tangents, evaluated as a cubic
// Hermite spline between neighbouring keys and held flat outside the first and last key.

#include <vector>

namespace rivulet::engine {

class Curve {
public:
    struct Keyframe {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    Curve() = default;
    // Keys are sorted by time on construction.
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line through (t0, v0) and (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: for 0..1 this is 3t^2 - 2t^3.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

    // No keys gives 0; one key gives its value everywhere.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Time of the last key, 0 for an empty curve (a pulse's length is read this way).
    float LastKeyTime() const;

private:
    std::vector<Keyframe> keys_;
};

} // namespace rivulet::engine
