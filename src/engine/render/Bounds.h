#pragma once
// An axis-aligned box, for shadow fitting and back-to-front sorting.

#include <glm/glm.hpp>
#include <limits>

namespace rivulet::engine {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    // An empty box holds no point; encapsulating a point into it makes it that point.
    bool Empty() const { return min.x > max.x; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return Empty() ? glm::vec3(0.0f) : max - min; }

    void Encapsulate(glm::vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (other.Empty()) return;
        Encapsulate(other.min);
        Encapsulate(other.max);
    }
    // The box around this box's eight corners after `matrix`.
    Bounds Transformed(const glm::mat4& matrix) const {
        Bounds result;
        if (Empty()) return result;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                  corner & 4 ? max.z : min.z};
            result.Encapsulate(glm::vec3(matrix * glm::vec4(local, 1.0f)));
        }
        return result;
    }
};

} // namespace rivulet::engine
