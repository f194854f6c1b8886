#pragma once
// When the player leaves the game alone, the scenery's ambient life settles with it: the
// sheep stop and graze where they stand, the snow eases off. A window nobody plays in is
// then drawn no more often than it would be without them; the next touch, key or press
// stirs them again (the sheep set off at once, the snow falls again).
//
// A stir is a press of a piece or a button, a touch or the mouse coming down, moving or
// lifting, the mouse moving over the window, a key, back, or a scene load. The scenery is at
// rest once stillAfter seconds of real time have gone by without one, so a paused game comes
// to rest too.
//
// The start-up scene makes the one instance; without it (scenes built on their own in
// tests) the scenery never rests.

#include "game/core/SingletonBase.h"

#include <glm/vec2.hpp>

namespace rivulet::engine {
class Scene;
}

namespace rivulet::game {

class SceneryRest : public SingletonBase<SceneryRest> {
public:
    static constexpr const char* kSingletonName = "SceneryRest";
    static constexpr float kStillAfter = 5.0f;

    // Real seconds without a stir before the scenery rests.
    float stillAfter = kStillAfter;

    // True while the instance there is has gone stillAfter seconds without a stir.
    static bool AtRest();
    // The player did something: the scenery wakes, and the quiet starts again from naught.
    void Stir();
    float QuietSeconds() const { return quiet_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSceneLoaded(engine::Scene* scene);

    float quiet_ = 0.0f;
    glm::vec2 mouse_{0.0f};
};

} // namespace rivulet::game
