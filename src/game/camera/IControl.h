#pragma once
// Marks a component as a control the touch probe may look past: a touch that lands on an
// object without one ends the probe's pass for that frame.

namespace rivulet::game {

class IControl {
public:
    virtual ~IControl() = default;
};

} // namespace rivulet::game
