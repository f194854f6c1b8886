#pragma once
// The sun of a scene in the season's light: at Halloween the day is ending, and the sun
// stands low and orange (the season's manager turns the sky's light violet). Other seasons
// keep the scene's own sun.

#include "engine/core/Behaviour.h"

#include <glm/vec4.hpp>

namespace rivulet::game {

class SeasonalSun : public engine::Behaviour {
public:
    static constexpr glm::vec4 kDuskSun{1.0f, 0.86f, 0.74f, 1.0f};
    static constexpr float kDuskIntensity = 0.92f;

protected:
    void Start() override;
};

} // namespace rivulet::game
