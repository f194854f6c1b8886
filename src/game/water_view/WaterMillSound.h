#pragma once
// The creak and splash of a watermill's wheel, started with the piece in a played level (the
// design room stays quiet).

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class WaterMillSound : public engine::Behaviour {
public:
    // Whether the wheel's sound was asked for when the piece started.
    bool Requested() const { return requested_; }

protected:
    void Start() override;

private:
    bool requested_ = false;
};

} // namespace rivulet::game
