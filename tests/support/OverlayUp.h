#pragma once
// A panel or a dialog that has come up and takes the keys: what the scene's own answers to
// the pointer wait under.

#include "game/keyboard/FocusScope.h"

namespace rivulet::testing {

class OverlayUp : public game::FocusScope {
public:
    int Priority() const override { return kOverlayPriority; }
    bool Live() const override { return true; }
    std::vector<Target> Targets() const override { return {}; }

protected:
    void PlaceRing(engine::GameObject*) override {}
};

} // namespace rivulet::testing
