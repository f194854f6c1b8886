#pragma once
// Water spilling over an exit that leads nowhere: a curtain that rises out of the channel,
// widens and fades in, with a spray of droplets. Waterfalls are pooled (WaterfallsPool), one
// pool per waterfall template, so spilling during play makes no new objects once the pool
// has grown to the most waterfalls shown at once.
//
// Life of one waterfall: pooled (child of its pool, curtain hidden) -> attached to an exit
// and rising, then holding full (spray on) -> running down (spray off) -> pooled again. A
// start while it runs down rises again from where it stands. The driver (WaterFilling)
// attaches it and stores it in the exit's `waterfall` before starting it; the waterfall lets
// go of the exit itself when its stop has finished.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace rivulet::engine {
class Mesh;
class MeshFilter;
class ParticleSystem;
} // namespace rivulet::engine

namespace rivulet::game {

class WaterfallsPool;

class Waterfall : public engine::Behaviour {
public:
    // The curtain (moved, scaled and recoloured) and the spray; set in the template.
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::ParticleSystem> particleSystem;
    // Working copy of the curtain's vertex colours (only alpha changes).
    std::vector<glm::vec4> vertexColors;
    // The curtain's own mesh, taken when the waterfall wakes.
    std::shared_ptr<engine::Mesh> mesh;
    // The fill or drain started last.
    engine::RoutineHandle routine;
    // The curtain's local placement when the waterfall woke; restored when it is pooled.
    glm::vec3 initialPos{0.0f};
    glm::vec3 initialScale{1.0f};

    // A waterfall from the pool of `waterfallTemplate`, making the pool the first time (or
    // again when the old one is gone). Null for an invalid template.
    static Waterfall* GetPooledInstance(const engine::ObjectTemplate& waterfallTemplate);

    // The pool that made this waterfall; null for one placed by hand (destroyed on release).
    WaterfallsPool* pool() const;
    void SetPool(WaterfallsPool* pool);

    // Rise (or rise again) to the parent exit's water level, then hold.
    void StartWaterfall();
    // Sink and fade, then go back to the pool.
    void StopWaterfall();
    // Hide the curtain and the spray in this frame and go back to the pool.
    void StopWaterfallInstantly();
    // The parent exit lets go of this waterfall, then it returns to its pool.
    void OnStopWaterfallEnd();
    // Back to the pool with its curtain restored and hidden; destroyed when it has no pool.
    void ReturnToPool();
    // Stops the routine started last and starts `c` in its place.
    void StopOldAndStartRoutine(engine::Routine c);

    engine::Routine WaterfallFill();
    engine::Routine WaterfallDrain();

    // The local rotation the template gave this waterfall; the driver attaches it with this.
    glm::quat TemplateRotation() const { return templateRotation_; }

protected:
    void Awake() override;

private:
    float ParentExitLevel() const;
    void SetCurtainAlpha(float alpha);
    void ShowCurtain(bool visible);

    engine::Ref<WaterfallsPool> pool_;
    glm::quat templateRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace rivulet::game
